#include "codec/block_bit_reader.h"

#include "codec/bit_reversal.h"

void BlockBitReader::FillFromStream() {
  while (count_ < MinBitsAfterFill) {
    if (next_ == end_ && !stream_ended_) {
      const std::size_t got = std::fread(block_.data(), 1, block_.size(), stream_);
      next_ = block_.data();
      end_ = next_ + got;
      block_bytes_ += static_cast<DWORD>(got);
      // A short read is the end (or a failure): a terminal or pipe is not asked again.
      stream_ended_ = got < block_.size();
    }
    if (next_ != end_) {
      bits_ |= static_cast<std::uint64_t>(*next_++) << (56 - count_);
      ++bytes_in_;
    } else {
      padding_bits_ += 8;  // the register's low bits are zero already
    }
    count_ += 8;
  }
}

WORD BlockBitReader::TakeLeastFirst(int count) {
  if (count == 0) return 0;
  if (count_ < count) Fill();
  const unsigned first_most = Peek(count);
  Skip(count);
  return static_cast<WORD>(ReversedLowBits(first_most, count));
}

DWORD BlockBitReader::WriteBack(BitReaderState& reader) const {
  CodecState& codec = *reader.Codec;
  const std::uint64_t real_bits = std::uint64_t{bytes_in_} * 8;
  const std::uint64_t taken_bits = real_bits + static_cast<std::uint64_t>(padding_bits_) -
                                   static_cast<std::uint64_t>(count_);
  DWORD bytes_taken = bytes_in_;
  reader.BitsLeft = 0;
  reader.CurrentByte = 0;
  if (taken_bits > real_bits) {
    reader.InputEnded = true;
    codec.Status = CodecStatusInputEnded;
  } else {
    bytes_taken = static_cast<DWORD>((taken_bits + 7) / 8);
    const int left = static_cast<int>(std::uint64_t{bytes_taken} * 8 - taken_bits);
    reader.BitsLeft = static_cast<INT>(left);
    // The last byte's unused bits, at the top of the low byte as ReadBit leaves them.
    if (left > 0) reader.CurrentByte = static_cast<WORD>((bits_ >> (64 - left)) << (8 - left));
  }
  codec.BytesRead += bytes_taken;
  return block_bytes_ - bytes_taken;
}
