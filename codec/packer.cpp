#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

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

// What a search found: the longest length accepted (0 when none was) and its gap.
struct Match {
  int length = 0;
  int gap = 0;
};

// Whether start is inside a run of equal bytes: the one before it and the two after it alike.
inline bool InRun(int start, int length_bound) {
  const BYTE byte = window[start];
  return window[WrapBack(start - 1)] == byte && length_bound >= MinMatchLength &&
         window[start + 1] == byte && window[start + 2] == byte;
}

// The walk through the candidates of the run that start is in (InRun), from `distance` on:
// sets best and takes the candidates measured from remaining. Returns the distance of the
// candidate the walk goes on with (`distance` itself when it is before the run), none when the
// walk ends among them.
std::optional<int> RunCandidates(int start, unsigned start_offset, int length_bound,
                                 int furthest_distance, int distance, int enough, Match& best,
                                 int& remaining) {
  const BYTE byte = window[start];
  const int run_ahead = AgreeingLength(start, WrapBack(start - 1), length_bound);
  // The first candidate that agrees for `enough` bytes ends the walk.
  const int enough_after =
      enough <= run_ahead ? std::max(distance, enough) - distance + 1 : remaining;
  const int wanted = std::min(remaining, enough_after);
  // The run's bytes behind start: counted only as far as the walk could reach, and never
  // before the input's first byte or out of the window.
  const int most_behind = static_cast<int>(
      std::min<unsigned>({start_offset, static_cast<unsigned>(furthest_distance),
                          static_cast<unsigned>(distance + wanted)}));
  int behind = 1;
  while (behind < most_behind && window[WrapBack(start - behind - 1)] == byte) ++behind;
  if (behind < distance) return distance;
  const int in_run = behind - distance + 1;
  const int measured = std::min(in_run, wanted);
  best.length = std::min(distance - 1 + measured, run_ahead);
  best.gap = std::max(distance, best.length) - best.length;
  remaining -= measured;
  if (measured < in_run || best.length >= enough || behind == most_behind) return std::nullopt;
  return behind + OlderDistance[WrapBack(start - behind)];
}

// Walks the chain from the candidate `distance` back, newest first, until the chain or the
// chain limit ends, or a candidate of `enough` bytes is accepted: no later one can change the
// caller's choice then.
//
// Without TextFlag the result is the first of the longest acceptable candidates, whichever way
// they are found, so every candidate is measured: its first 8 bytes at once and the choice
// made with selects, which spares the unpredictable branch of a test per candidate; the rest is
// compared only when all 8 agree. Under the text rules a measured candidate with a long gap
// ends the walk, so which candidates are measured matters: only one that agrees with the start
// at the best length so far (the byte that a longer candidate must have) is.
//
// In a run of equal bytes (the byte at start, the two after it and the one before alike) the
// chain's newest candidates are the run's own bytes, from `distance` on, one after another, and
// the one at distance d agrees for min(d, the run's length ahead, length_bound) bytes: what a
// walk through them finds, and how many of them it measures, follow at once (RunCandidates),
// and the walk goes on from the run's first byte as one through each would. (Runs, as in
// graphics, made every search in them measure dozens of candidates.) start_offset is start's
// input offset.
template <bool Text>
Match WalkChain(int start, unsigned start_offset, int length_bound, int furthest_distance,
                int distance, int chain_limit, int enough) {
  const int short_gap_limit = BinaryFlag != 0 ? ShortMatchGapLimitBinary : ShortMatchGapLimit;
  const BYTE* const s = window + start;
  const std::uint64_t start_word = EightBytesAt(s);
  Match best;
  int remaining = chain_limit;
  int m = WrapBack(start - distance);
  if (!Text && InRun(start, length_bound)) {
    const std::optional<int> next =
        RunCandidates(start, start_offset, length_bound, furthest_distance, distance, enough, best,
                      remaining);
    if (!next) return best;
    distance = *next;
    m = WrapBack(start - distance);
  }
  for (; distance <= furthest_distance && remaining > 0;
       distance += OlderDistance[m], m = WrapBack(m - OlderDistance[m])) {
    --remaining;
    const int limit = std::min(length_bound, distance);
    int length;
    if constexpr (Text) {
      if (window[m + best.length] != s[best.length]) continue;
      length = AgreeingLength(start, m, limit);
    } else {
      const std::uint64_t difference = EightBytesAt(window + m) ^ start_word;
      length = difference != 0 ? std::min(limit, __builtin_ctzll(difference) / 8)
                               : AgreeingLength(start, m, limit);
    }
    const int gap = distance - length;
    if (Text && gap > TextGapLimit) break;
    const bool accepted = (length > best.length) & (gap <= GreatestGap) &
                          ((length > MinMatchLength) | (gap <= short_gap_limit));
    best.length = accepted ? length : best.length;
    best.gap = accepted ? gap : best.gap;
    if (best.length >= enough) break;
  }
  return best;
}

// The longest match at start (the window's size stands for 0), at input offset start_offset
// and of hash `hash`, among the first chain_limit candidates of its chain; or the first one of
// at least `enough` bytes. MatchGap is left to the caller.
Match FindLongestMatch(int start, int hash, unsigned start_offset, int chain_limit, int enough) {
  if (start == WindowSize) start = 0;
  const int available = WrapBack(fill_position - start);
  const int length_bound = std::min(MaxMatchLength, available);
  // The oldest position still in the window is the one after the fill position.
  const int furthest_distance = WindowSize - 1 - available;
  const int distance = DistanceFromHead(start_offset, HashHead[hash]);
  if (length_bound <= 0 || distance > furthest_distance) return {};
  // No candidate is longer than the bound: reaching it ends the walk.
  enough = std::min(enough, length_bound);
  return TextFlag != 0 ? WalkChain<true>(start, start_offset, length_bound, furthest_distance,
                                         distance, chain_limit, enough)
                       : WalkChain<false>(start, start_offset, length_bound, furthest_distance,
                                          distance, chain_limit, enough);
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
    } else {
      const Match match = FindLongestMatch(current, hashes[current_offset & 3], current_offset,
                                           current_limit, MaxMatchLength);
      // The lazy look at the next position can change the choice only when this one has a
      // match, and only by a longer one: it is made only then, and only until it finds one.
      bool literal = match.length < MinMatchLength;
      if (!literal) {
        literal = FindLongestMatch(current + 1, next_hash, current_offset + 1, next_limit,
                                   match.length + 1).length > match.length;
      }
      // When this search accepted nothing, the lazy look made first would have left its gap
      // here; but the search at the next position, made next (a literal is coded here), accepts
      // whenever that look did and leaves its own, so MatchGap ends the pack all the same.
      if (match.length > 0) MatchGap = static_cast<WORD>(match.gap);
      if (literal) {
        EncodeSymbol(BitWriter, window[current]);
      } else {
        in_match = true;
        countdown = match.length;
        EncodeMatch(match.length, match.gap);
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
