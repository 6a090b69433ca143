/*
 * Converts between ANSI bytes and Unicode with one table, kHigh, read forwards by AnsiToUnicode
 * and searched backwards by AnsiFromUnicode. AnsiFromUtf8 joins the steps: NextUtf8Character
 * decodes one character and advances the position, then AnsiFromUnicode finds its byte. Zero
 * stands for "no such character" in both directions, so a NUL in the input is dropped too.
 */
#include "platform/kernel/ansi_charset.h"

#include <array>
#include <optional>

char32_t AnsiToUnicode(BYTE character) {
  // 0x80..0x9F are the page's own additions; everything else matches Latin-1.
  static constexpr std::array<char32_t, 32> kHigh = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
  };
  if (character >= 0x80 && character <= 0x9F) return kHigh[character - 0x80u];
  return character;
}

BYTE AnsiFromUnicode(char32_t character) {
  if (character == 0) return 0;
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
    return static_cast<BYTE>(character);
  }
  // The page's additions in 0x80-0x9F, found in the one table of them above.
  for (unsigned code = 0x80; code <= 0x9F; ++code) {
    // U+20AC matches at once and gives 0x80; U+0081 is in no table entry and falls through to 0.
    if (AnsiToUnicode(static_cast<BYTE>(code)) == character) return static_cast<BYTE>(code);
  }
  return 0;
}

std::optional<char32_t> NextUtf8Character(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int continuation = 0;
  char32_t value = 0;
  // The least value that needs this many bytes: C0 80 decodes to 0, below 0x80, and is refused as
  // overlong.
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    continuation = 1, value = lead & 0x1Fu, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    continuation = 2, value = lead & 0x0Fu, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    continuation = 3, value = lead & 0x07u, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  for (int i = 0; i < continuation; ++i) {
    if (at >= text.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(text[at]);
    // The byte that breaks a sequence is not consumed, so E2 41 gives none and the next call still
    // reads 'A'.
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (next & 0x3Fu);
    ++at;
  }
  if (value < smallest || value > 0x10FFFF) return std::nullopt;  // overlong or out of range
  if (value >= 0xD800 && value <= 0xDFFF) return std::nullopt;   // a surrogate half
  return value;
}

std::string AnsiFromUtf8(std::string_view utf8) {
  std::string ansi;
  std::size_t at = 0;
  while (at < utf8.size()) {
    std::optional<char32_t> character = NextUtf8Character(utf8, at);
    // The loop still ends, since each call consumes at least the lead byte.
    if (!character) continue;
    if (BYTE code = AnsiFromUnicode(*character); code != 0) ansi.push_back(static_cast<char>(code));
  }
  return ansi;
}
