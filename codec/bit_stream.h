// The bit reader and writer over the C library's buffered streams (FORMAT.md, "Bits").
// Inline because every bit of every symbol passes through them.
#pragma once

#include <cstdint>
#include <cstdio>

#include "codec/bit_reversal.h"
#include "codec/codec_state.h"

// The next bit, from bit 7 of each byte down to bit 0. At the end of the stream: CodecStatus
// becomes 1, the bit is 0, BytesRead does not grow; every later call gives 0 as well (and sets
// CodecStatus to 1 again) without touching the stream.
inline WORD ReadBit(BitReaderState& reader) {
  if (reader.BitsLeft == 0) {
    const int byte = reader.InputEnded ? EOF : getc_unlocked(reader.Stream);
    if (byte == EOF) {
      reader.InputEnded = true;
      reader.Codec->Status = CodecStatusInputEnded;
      return 0;
    }
    reader.CurrentByte = static_cast<WORD>(byte);
    ++reader.Codec->BytesRead;
    reader.BitsLeft = 8;
  }
  const WORD bit = static_cast<WORD>((reader.CurrentByte >> 7) & 1u);
  reader.CurrentByte = static_cast<WORD>(reader.CurrentByte << 1);
  --reader.BitsLeft;
  return bit;
}

// count bits, the first read becoming bit 0 of the result; 0 (nothing read) for count <= 0.
inline WORD ReadBits(BitReaderState& reader, INT count) {
  WORD value = 0;
  for (INT i = 0; i < count; ++i) value = static_cast<WORD>(value | (ReadBit(reader) << i));
  return value;
}

// Appends one bit (any non-zero value is 1); every eighth bit writes a byte.
inline void WriteBit(BitWriterState& writer, WORD bit) {
  writer.Accumulator = static_cast<WORD>((static_cast<unsigned>(writer.Accumulator) << 1) | (bit != 0 ? 1u : 0u));
  if (++writer.PendingBits == 8) {
    putc_unlocked(static_cast<int>(writer.Accumulator & 0xFFu), writer.Stream);
    writer.PendingBits = 0;
    ++writer.Codec->BytesWritten;
  }
}

// The low count bits of value (count at most 56), most significant first: the same bytes as
// count calls of WriteBit, written a byte at a time.
inline void WriteCodeBits(BitWriterState& writer, std::uint64_t value, int count) {
  int total = writer.PendingBits + count;
  const std::uint64_t bits = (static_cast<std::uint64_t>(writer.Accumulator) << count) | value;
  while (total >= 8) {
    total -= 8;
    putc_unlocked(static_cast<int>((bits >> total) & 0xFFu), writer.Stream);
    ++writer.Codec->BytesWritten;
  }
  writer.Accumulator = static_cast<WORD>(bits & 0xFFu);
  writer.PendingBits = static_cast<WORD>(total);
}

// count bits of value, least significant first: the counterpart of ReadBits. The value's 16
// bits go at once, reversed; any further bits are zero.
inline void WriteBits(BitWriterState& writer, WORD value, INT count) {
  if (count <= 0) return;
  const int at_once = count < 16 ? count : 16;
  WriteCodeBits(writer, ReversedLowBits(value, at_once), at_once);
  for (INT i = 16; i < count; ++i) WriteBit(writer, 0);
}

// Writes the pending bits, if any, as one last byte filled with 0 bits below them.
inline void FlushBits(BitWriterState& writer) {
  if (writer.PendingBits == 0) return;
  const unsigned byte = (static_cast<unsigned>(writer.Accumulator) << (8u - writer.PendingBits)) & 0xFFu;
  putc_unlocked(static_cast<int>(byte), writer.Stream);
  writer.PendingBits = 0;
  ++writer.Codec->BytesWritten;
}
