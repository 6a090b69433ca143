// Extra bits travel least significant bit first, codes most significant first: turning one into
// the other reverses the bits, a byte at a time from a table.
#pragma once

#include <array>

#include "platform/types.h"

namespace bit_reversal {

constexpr BYTE Reversed(unsigned byte) {
  unsigned reversed = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if ((byte >> bit) & 1u) reversed |= 0x80u >> bit;
  }
  return static_cast<BYTE>(reversed);
}

inline constexpr std::array<BYTE, 256> ReversedBytes = [] {
  std::array<BYTE, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) table[byte] = Reversed(byte);
  return table;
}();

}  // namespace bit_reversal

// The low `count` bits of value (1 to 16) in the opposite order.
inline unsigned ReversedLowBits(unsigned value, int count) {
  using bit_reversal::ReversedBytes;
  const unsigned reversed16 = static_cast<unsigned>(ReversedBytes[value & 0xFFu]) << 8 |
                              ReversedBytes[(value >> 8) & 0xFFu];
  return reversed16 >> (16 - count);
}
