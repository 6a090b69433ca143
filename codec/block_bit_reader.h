// The unpacker's input bits: the stream is read in blocks and its bits are taken from a 64-bit
// register, the same bits in the same order as ReadBit gives them (bit 7 of each byte first,
// zero bits once the input is exhausted), but without a test and a call per bit.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "codec/codec_state.h"

class BlockBitReader {
 public:
  // Bits are taken from `stream`, from its current position on.
  explicit BlockBitReader(std::FILE* stream) : stream_(stream) {}
  BlockBitReader(const BlockBitReader&) = delete;
  BlockBitReader& operator=(const BlockBitReader&) = delete;

  // Makes at least MinBitsAfterFill bits available (zero bits past the end of the input).
  void Fill() {
    if (count_ >= MinBitsAfterFill) return;
    if (end_ - next_ >= 8) {
      // Eight bytes at once; the whole bytes that fit below the bits still held are kept.
      std::uint64_t word;
      std::memcpy(&word, next_, sizeof word);
      bits_ |= __builtin_bswap64(word) >> count_;
      const int taken = (64 - count_) >> 3;
      next_ += taken;
      count_ += 8 * taken;
      bytes_in_ += static_cast<DWORD>(taken);
      return;
    }
    FillFromStream();
  }

  int Available() const { return count_; }
  // The Available() next bits from bit 63 down, zero bits below them.
  std::uint64_t Ahead() const { return bits_; }
  // For a caller that walked a copy of Ahead(): `count` bits were taken (up to all of them,
  // which a single shift could not drop), leaving `rest`.
  void Took(int count, std::uint64_t rest) {
    bits_ = rest;
    count_ -= count;
  }
  // ReadBits: `count` bits (0 to 16), the first the least significant; fills as needed.
  WORD TakeLeastFirst(int count);

  // Whether a bit past the end of the input has been taken.
  bool PastEnd() const { return count_ < padding_bits_; }

  // Leaves `reader` and its codec state as bit-by-bit reading of the same bits would have: the
  // bytes taken counted in BytesRead, the unused bits of the last one in BitsLeft and at the top
  // of CurrentByte's low byte, and, when a bit past the end was taken, InputEnded and
  // CodecStatusInputEnded. Returns the bytes read from the stream beyond those taken.
  DWORD WriteBack(BitReaderState& reader) const;

  // Bits Fill makes available: the top levels of a walk and the two-level step (2 bits) after
  // them are always there after it, and so is the longest run of extra bits. Fill moves whole
  // bytes into the 64-bit register, so it cannot promise more than 64 - 7.
  static constexpr int MinBitsAfterFill = 57;
  static_assert(MinBitsAfterFill <= 64 - 7);
  static_assert(MinBitsAfterFill >= TopLevels + 2);
  static_assert(MinBitsAfterFill >= *std::max_element(picture_format::ClassExtraBits.begin(),
                                                      picture_format::ClassExtraBits.end()));

 private:
  // The next `count` bits (1 to Available()) as a number, the first bit the most significant.
  unsigned Peek(int count) const { return static_cast<unsigned>(bits_ >> (64 - count)); }
  // Drops the next `count` bits (0 to 63).
  void Skip(int count) {
    bits_ <<= count;
    count_ -= count;
  }

  static constexpr std::size_t BlockSize = std::size_t{1} << 16;
  void FillFromStream();

  std::FILE* stream_;
  std::uint64_t bits_ = 0;   // the next bit in bit 63
  int count_ = 0;            // bits held in bits_
  const BYTE* next_ = nullptr;
  const BYTE* end_ = nullptr;
  DWORD bytes_in_ = 0;       // input bytes moved into bits_
  DWORD block_bytes_ = 0;    // input bytes read from the stream
  int padding_bits_ = 0;     // zero bits put into bits_ after the input's last byte
  bool stream_ended_ = false;
  std::array<BYTE, BlockSize> block_;
};
