#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "codec/bit_stream.h"
#include "codec/codec_memory.h"
#include "codec/huffman_model.h"
#include "codec/packer_state.h"
#include "codec/picture_file.h"

using namespace picture_format;

WORD BinaryFlag = 0;
WORD TextFlag = 0;
WORD MatchGap = 0;

namespace {

// Chain sizes and search limits (FORMAT.md, "How the packer chooses").
constexpr int HashBits = 14;
constexpr int HashCount = 1 << HashBits;
constexpr int LookaheadSize = MaxMatchLength;
constexpr int FirstPackedPosition = 3;       // positions 0 to 2 hold the first three literals
constexpr int TextProbeSize = FirstPackedPosition + LookaheadSize;  // 67 bytes
constexpr int TextProbeThreshold = 16;
constexpr int TextGapLimit = ClassLargestGap(0);              // 15
constexpr int ShortMatchGapLimit = ClassLargestGap(3);        // 1359, for 3-byte matches
constexpr int ShortMatchGapLimitBinary = ClassLargestGap(4);  // 5455, the same with BinaryFlag
constexpr int NextChainLimit = 50;
constexpr int NextChainLimitBinary = 20;
constexpr int CurrentChainLimit = 1000;
constexpr int CurrentChainLimitBinary = 200;
constexpr int RatioTestInterval = 64;
constexpr int MinTextRatio = 2;
static_assert(TextGapLimit == 15 && ShortMatchGapLimit == 1359 && ShortMatchGapLimitBinary == 5455);

// The window is followed by a copy of its first MirrorSize bytes, so that a read of up to 64
// bytes from any position (a hash, a comparison) runs straight on across the wrap.
constexpr int MirrorSize = MaxMatchLength;
constexpr int WindowBlockSize = WindowSize + MirrorSize;

BYTE* window = nullptr;
// The chains, as distances rather than window positions, so that a position leaves its chain
// without being unlinked: a position is in the window exactly while its distance from the start
// of a search is at most the window less the bytes read beyond that start, and a walk stops at
// the first one further back. HashHead holds, per hash, the low 16 bits of the input offset of
// the newest position; OlderDistance, per window position, the distance to the next older
// position of its chain (any distance that reaches past the window ends the walk).
WORD* HashHead = nullptr;
WORD* OlderDistance = nullptr;
int fill_position = 0;

inline int Wrap(int position) { return position >= WindowSize ? position - WindowSize : position; }
inline int WrapBack(int position) { return position < 0 ? position + WindowSize : position; }

// Input offsets are kept to their low 16 bits: a head further back than that could alias a near
// one, so ForgetStaleHeads moves every head that has left the window to just outside it once
// per window of input, which keeps every head within 2 windows (43806 < 65536) of any search.
constexpr unsigned OffsetMask = 0xFFFF;
static_assert(2 * WindowSize + TextProbeSize < static_cast<int>(OffsetMask));
inline int DistanceFromHead(unsigned offset, WORD head) {
  return static_cast<int>((offset - head) & OffsetMask);
}

inline void StoreByte(int p, int byte) {
  window[p] = static_cast<BYTE>(byte);
  if (p < MirrorSize) window[WindowSize + p] = static_cast<BYTE>(byte);
}

inline int HashAt(int p) {
  return (window[p] ^ (window[p + 1] << 4) ^ (window[p + 2] << 8)) & (HashCount - 1);
}

// Enters window position p, at input offset `offset`, as the newest of the chain of `hash`.
inline void HashInsert(int p, int hash, unsigned offset) {
  WORD& head = HashHead[hash];
  OlderDistance[p] = static_cast<WORD>(DistanceFromHead(offset, head));
  head = static_cast<WORD>(offset & OffsetMask);
}

// Every head no longer in the window (seen from input offset `offset`, at or after the newest
// position entered and at or before every later search) now reads as exactly one window back.
void ForgetStaleHeads(unsigned offset) {
  const WORD outside = static_cast<WORD>((offset - WindowSize) & OffsetMask);
  // Every entry written, so that the loop compiles to vector selects rather than branches.
  for (int h = 0; h < HashCount; ++h) {
    const WORD head = HashHead[h];
    HashHead[h] = DistanceFromHead(offset, head) >= WindowSize ? outside : head;
  }
}

inline std::uint64_t EightBytesAt(const BYTE* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Leading bytes that agree at a and b (window positions), at most limit (at most 64). Compares
// whole words, the last one cut to the limit: a word starts at most 56 bytes on, so it ends
// within the 64 bytes the mirror keeps readable from any position.
inline int AgreeingLength(int a, int b, int limit) {
  for (int j = 0; j < limit; j += 8) {
    const std::uint64_t difference = EightBytesAt(window + a + j) ^ EightBytesAt(window + b + j);
    // Little-endian: the lowest differing byte is the first.
    if (difference != 0) return std::min(limit, j + __builtin_ctzll(difference) / 8);
  }
  return limit;
}

// One walk along the chain of a start position: its bounds, the best candidate so far and where
// it stands, so that a walk cut short by its chain limit can be carried on.
struct ChainWalk {
  int start = 0;              // window position
  int length_bound = 0;       // bytes read beyond start, at most 64
  int furthest_distance = 0;  // the distance of the oldest position still in the window
  int best = 0;               // the longest length accepted, 0 while none is
  int gap = 0;                // the gap of that candidate
  int distance = 0;           // the distance of the next candidate
  int last_distance = 0;      // the distance of the last candidate looked at, 0 while none is
  int remaining = 0;          // candidates it may still look at
  bool settled = false;       // it ended at the length bound or, with TextFlag, on a long gap
};

// The walk at start (the window's size stands for 0), before it has found its chain. With no
// byte read beyond start no match can begin there: it may look at no candidate.
inline ChainWalk WalkAt(int start, int chain_limit) {
  if (start == WindowSize) start = 0;
  const int available = WrapBack(fill_position - start);
  ChainWalk walk;
  walk.start = start;
  walk.length_bound = std::min(MaxMatchLength, available);
  // The oldest position still in the window is the one after the fill position.
  walk.furthest_distance = WindowSize - 1 - available;
  walk.remaining = walk.length_bound > 0 ? chain_limit : 0;
  return walk;
}

// Walks on, newest first, until the chain, the chain limit or the walk ends.
//
// Without TextFlag the result is the first of the longest acceptable candidates, whichever way
// they are found, so every candidate is measured: its first 8 bytes at once and the choice
// made with selects, which spares the unpredictable branch of a test per candidate; the rest is
// compared only when all 8 agree. Under the text rules a measured candidate with a long gap
// ends the walk, so which candidates are measured matters: only one that agrees with the start
// at the best length so far (the byte that a longer candidate must have) is.
template <bool Text>
void ContinueWalk(ChainWalk& walk) {
  const int short_gap_limit = BinaryFlag != 0 ? ShortMatchGapLimitBinary : ShortMatchGapLimit;
  const BYTE* const s = window + walk.start;
  const std::uint64_t start_word = EightBytesAt(s);
  int best = walk.best;
  int gap = walk.gap;
  int distance = walk.distance;
  int last_distance = walk.last_distance;
  int remaining = walk.remaining;
  bool settled = false;
  for (int m = WrapBack(walk.start - distance); distance <= walk.furthest_distance;
       distance += OlderDistance[m], m = WrapBack(m - OlderDistance[m])) {
    if (remaining <= 0) break;
    --remaining;
    last_distance = distance;
    const int limit = std::min(walk.length_bound, distance);
    int length;
    if constexpr (Text) {
      if (window[m + best] != s[best]) continue;
      length = AgreeingLength(walk.start, m, limit);
    } else {
      const std::uint64_t difference = EightBytesAt(window + m) ^ start_word;
      length = difference != 0 ? std::min(limit, __builtin_ctzll(difference) / 8)
                               : AgreeingLength(walk.start, m, limit);
    }
    const int candidate_gap = distance - length;
    if (Text && candidate_gap > TextGapLimit) {
      settled = true;
      break;
    }
    const bool accepted = (length > best) & (candidate_gap <= GreatestGap) &
                          ((length > MinMatchLength) | (candidate_gap <= short_gap_limit));
    best = accepted ? length : best;
    gap = accepted ? candidate_gap : gap;
    // No candidate can be longer than the bound: the rest of the walk cannot change anything.
    if (best >= walk.length_bound) {
      settled = true;
      break;
    }
  }
  walk.best = best;
  walk.gap = gap;
  walk.distance = distance;
  walk.last_distance = last_distance;
  walk.remaining = remaining;
  walk.settled = settled;
}

// Runs the walk to its end, under the text rules while TextFlag is set.
inline void FinishWalk(ChainWalk& walk) {
  if (walk.distance > walk.furthest_distance || walk.remaining <= 0) return;  // nothing to look at
  if (TextFlag != 0) {
    ContinueWalk<true>(walk);
  } else {
    ContinueWalk<false>(walk);
  }
}

// The longest match at start (the window's size stands for 0, at input offset start_offset,
// whose hash is `hash`) among the first chain_limit candidates of its chain: the walk's best
// length and its gap, or a best of 0 when it accepted none (MatchGap is left to the caller).
inline ChainWalk FindLongestMatch(int start, int hash, unsigned start_offset, int chain_limit) {
  ChainWalk walk = WalkAt(start, chain_limit);
  walk.distance = DistanceFromHead(start_offset, HashHead[hash]);
  FinishWalk(walk);
  return walk;
}

// Whether `earlier`, the walk of the same start made one position before, can stand for the
// beginning of `walk`: it must have ended neither early nor under the text rules, and none of
// the candidates it looked at may have left the window since. Every candidate it measured
// measures the same now: its bound is the same, or one less than the full lookahead while the
// input still flows, where a candidate at the bound would have been accepted and ended it.
inline bool CanCarryOn(const ChainWalk& earlier, const ChainWalk& walk) {
  assert(earlier.length_bound == walk.length_bound || earlier.length_bound == MaxMatchLength - 1);
  return !earlier.settled && TextFlag == 0 && walk.remaining > 0 &&
         earlier.last_distance <= walk.furthest_distance;
}

// FindLongestMatch at the start of `earlier`, the walk that the position before made at this
// one as its lazy look (under earlier_limit), carried on rather than walked again when it can
// be, with the same result as a fresh walk. Since then only the position 3 back can have joined
// the chain, as its newest: `newest_joined` when it did.
inline ChainWalk FindLongestMatchAgain(const ChainWalk& earlier, int earlier_limit, bool newest_joined,
                                       int hash, unsigned start_offset, int chain_limit) {
  ChainWalk walk = WalkAt(earlier.start, chain_limit);
  if (!CanCarryOn(earlier, walk)) {
    walk.distance = DistanceFromHead(start_offset, HashHead[hash]);
  } else {
    if (newest_joined) {
      // At most 3 bytes long, accepted at any length, and first of the chain.
      const int distance = FirstPackedPosition;
      --walk.remaining;
      walk.last_distance = distance;
      walk.best = AgreeingLength(walk.start, WrapBack(walk.start - distance),
                                 std::min(walk.length_bound, distance));
      walk.gap = distance - walk.best;
    }
    // A candidate of the earlier walk replaces it only when strictly longer: it comes later.
    if (earlier.best > walk.best) {
      walk.best = earlier.best;
      walk.gap = earlier.gap;
    }
    walk.remaining -= earlier_limit - earlier.remaining;
    walk.last_distance = std::max(walk.last_distance, earlier.last_distance);
    walk.distance = earlier.distance;
  }
  FinishWalk(walk);
  return walk;
}

void ProbeTextLines() {
  const int probe_end = std::min(fill_position, TextProbeSize);
  int count = 0;
  int previous_line_start = 0;
  for (int i = 1; i < probe_end; ++i) {
    if (window[i - 1] != '\n') continue;
    int k = 0;
    while (i + k < probe_end && window[i + k] == window[previous_line_start + k]) ++k;
    count += k;
    previous_line_start = i;
  }
  if (count > TextProbeThreshold) TextFlag = 1;
}

void EncodeMatch(int length, int gap) {
  int distance_class = 0;
  while (DistanceClasses.LargestGap[distance_class] < gap) ++distance_class;
  EncodeSymbol(BitWriter, static_cast<WORD>(FirstMatchSymbol + LengthsPerClass * distance_class +
                                            (length - MinMatchLength)));
  WriteBits(BitWriter, static_cast<WORD>(gap - DistanceClasses.Base[distance_class]),
            static_cast<INT>(ClassExtraBits[static_cast<std::size_t>(distance_class)]));
}

bool ObtainTables() {
  HashHead = static_cast<WORD*>(CodecAllocate(HashCount * sizeof(WORD)));
  OlderDistance = static_cast<WORD*>(CodecAllocate(WindowSize * sizeof(WORD)));
  window = static_cast<BYTE*>(CodecAllocate(WindowBlockSize));
  return HashHead != nullptr && OlderDistance != nullptr && window != nullptr;
}

void ReleaseTables() {
  for (void* block : {static_cast<void*>(HashHead), static_cast<void*>(OlderDistance),
                      static_cast<void*>(window)}) {
    CodecRelease(block);
  }
  HashHead = OlderDistance = nullptr;
  window = nullptr;
}

// The main loop, from the first position after the three literals to the end of the input.
// current_offset is the input offset of the current position; insertions run 3 behind it.
void PackPositions(std::FILE* input, bool input_ended) {
  int current = FirstPackedPosition;
  unsigned current_offset = FirstPackedPosition;
  int insertion = 0;
  bool in_match = false;
  int countdown = 0;
  ChainWalk next_walk;
  bool next_walk_kept = false;
  const int next_limit = BinaryFlag != 0 ? NextChainLimitBinary : NextChainLimit;
  const int current_limit = BinaryFlag != 0 ? CurrentChainLimitBinary : CurrentChainLimit;
  // Each position's hash is taken once, when it is the next position, and serves its searches
  // and its insertion 4 positions later; by input offset modulo 4. Its bytes do not change in
  // between: they are read by then, or the input has ended.
  int hashes[4];
  for (int p = 0; p <= FirstPackedPosition; ++p) hashes[p] = HashAt(p);
  for (;;) {
    if (TextFlag != 0 && BytesRead % RatioTestInterval == 0 &&
        static_cast<LONG>(BytesRead) / static_cast<LONG>(BytesWritten) < MinTextRatio) {
      TextFlag = 0;
    }
    const unsigned insertion_offset = current_offset - FirstPackedPosition;
    const int insertion_hash = hashes[insertion_offset & 3];
    HashInsert(insertion, insertion_hash, insertion_offset);
    const int next_hash = HashAt(current + 1);  // at the window's end, its mirror
    hashes[(current_offset + 1) & 3] = next_hash;
    if (in_match) {
      if (--countdown == 1) in_match = false;
      next_walk_kept = false;
    } else {
      // The lazy look of the position before was at this one: its walk is carried on.
      const int hash = hashes[current_offset & 3];
      const ChainWalk walk =
          next_walk_kept ? FindLongestMatchAgain(next_walk, next_limit, insertion_hash == hash, hash,
                                                 current_offset, current_limit)
                         : FindLongestMatch(current, hash, current_offset, current_limit);
      next_walk = FindLongestMatch(current + 1, next_hash, current_offset + 1, next_limit);
      next_walk_kept = true;
      // MatchGap as the search at the next position and then the one at this position leave it.
      if (walk.best > 0) {
        MatchGap = static_cast<WORD>(walk.gap);
      } else if (next_walk.best > 0) {
        MatchGap = static_cast<WORD>(next_walk.gap);
      }
      if (walk.best < MinMatchLength || next_walk.best > walk.best) {
        EncodeSymbol(BitWriter, window[current]);
      } else {
        in_match = true;
        countdown = walk.best;
        EncodeMatch(walk.best, MatchGap);
      }
    }
    current = Wrap(current + 1);
    ++current_offset;
    insertion = Wrap(insertion + 1);
    if (!input_ended) {
      const int byte = getc_unlocked(input);
      if (byte != EOF) {
        StoreByte(fill_position++, byte);
        ++BytesRead;
      } else {
        input_ended = true;
      }
      if (fill_position == WindowSize) {
        fill_position = 0;
        ForgetStaleHeads(insertion_offset);
      }
    }
    if (current == fill_position) return;
  }
}

}  // namespace

void PackStream(std::FILE* input, std::FILE* output) {
  ResetCodec();
  BitWriter.Stream = output;
  fill_position = FirstPackedPosition;
  BinaryFlag = 0;
  TextFlag = 0;
  if (!ObtainTables()) {
    CodecStatus = CodecStatusNoMemory;
    ReleaseTables();
    return;
  }
  // Every chain starts empty: its head one window before the start of the input.
  std::fill(HashHead, HashHead + HashCount, static_cast<WORD>((0u - WindowSize) & OffsetMask));
  // Unwritten positions are read by hashes near the fill position; keep them defined.
  std::memset(window, 0, WindowBlockSize);

  bool input_ended = false;
  for (int i = 0; i < FirstPackedPosition; ++i) {
    const int byte = getc_unlocked(input);
    if (byte == EOF) {
      input_ended = true;
      break;
    }
    EncodeSymbol(BitWriter, static_cast<WORD>(byte));
    ++BytesRead;
    StoreByte(i, byte);
  }
  if (!input_ended) {
    for (int i = 0; i < LookaheadSize; ++i) {
      const int byte = getc_unlocked(input);
      if (byte == EOF) {
        input_ended = true;
        break;
      }
      StoreByte(fill_position++, byte);
      ++BytesRead;
      if (byte > 127) BinaryFlag = 1;
    }
    ProbeTextLines();
    if (fill_position != FirstPackedPosition) PackPositions(input, input_ended);
  }
  EncodeSymbol(BitWriter, EndSymbol);
  FlushBits(BitWriter);
  ReleaseTables();
}
