// Letter case of the 8-bit ANSI character set, shared by every text comparison of the platform
// (lstrcmpi, profile sections and keys, file names found without regard to case).
#pragma once

#include <string_view>

// a-z and the accented small letters 0xE0-0xFE (not 0xF7, the division sign) give their
// capitals, 0x20 lower; every other byte is its own capital.
constexpr char AnsiUpperChar(char c) {
  const auto byte = static_cast<unsigned char>(c);
  const bool small_ascii = byte >= 'a' && byte <= 'z';
  const bool small_accented = byte >= 0xE0 && byte <= 0xFE && byte != 0xF7;
  return small_ascii || small_accented ? static_cast<char>(byte - 0x20) : c;
}

// True when the two texts are equal once both are upper-cased.
constexpr bool AnsiEqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AnsiUpperChar(a[i]) != AnsiUpperChar(b[i])) return false;
  }
  return true;
}
