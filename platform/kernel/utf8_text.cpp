#include "platform/kernel/utf8_text.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Code page 1252 at 0x80-0x9F, where it differs from Latin-1; 0 where it is undefined.
constexpr std::array<char32_t, 32> kPageHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

char32_t UnicodeOf(unsigned char code) {
  return code >= 0x80 && code <= 0x9F ? kPageHigh[code - 0x80u] : code;
}

// The page's code of a character; none when it has none.
std::optional<unsigned char> CodeOf(char32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
    return static_cast<unsigned char>(character);
  }
  for (unsigned code = 0x80; code <= 0x9F; ++code) {
    if (kPageHigh[code - 0x80] == character && character != 0) return static_cast<unsigned char>(code);
  }
  return std::nullopt;
}

// The base letters of Latin Extended-A, U+0100 to U+017F, one per character; '*' where the
// letter needs two (U+0132 IJ, U+0133 ij) or the page holds it itself (Œ œ Š š Ÿ Ž ž).
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi**JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo**RrRrRr"
    "SsSsSs**TtTtTtUuUuUuUuUuUuWwYy*ZzZz**s";
static_assert(kLatinExtendedA.size() == 0x80);

// Vietnamese, U+1EA0 to U+1EF9.
constexpr std::string_view kLatinExtendedAdditional =
    "AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEeEeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy";
static_assert(kLatinExtendedAdditional.size() == 0x1EFA - 0x1EA0);

struct Closest {
  char32_t character;
  std::string_view letters;
};
// The other characters that have a plain form; sorted by character.
constexpr Closest kClosest[] = {
    {0x0132, "IJ"}, {0x0133, "ij"}, {0x0180, "b"}, {0x0181, "B"}, {0x0187, "C"}, {0x0188, "c"},
    {0x018A, "D"},  {0x0191, "F"},  {0x0193, "G"}, {0x0197, "I"}, {0x0198, "K"}, {0x0199, "k"},
    {0x019A, "l"},  {0x019D, "N"},  {0x019E, "n"}, {0x01A0, "O"}, {0x01A1, "o"}, {0x01AB, "t"},
    {0x01AF, "U"},  {0x01B0, "u"},  {0x01B3, "Y"}, {0x01B4, "y"}, {0x01B5, "Z"}, {0x01B6, "z"},
    {0x01CD, "A"},  {0x01CE, "a"},  {0x01CF, "I"}, {0x01D0, "i"}, {0x01D1, "O"}, {0x01D2, "o"},
    {0x01D3, "U"},  {0x01D4, "u"},  {0x01E6, "G"}, {0x01E7, "g"}, {0x01E8, "K"}, {0x01E9, "k"},
    {0x01EA, "O"},  {0x01EB, "o"},  {0x01F0, "j"}, {0x01F4, "G"}, {0x01F5, "g"}, {0x01F8, "N"},
    {0x01F9, "n"},  {0x0218, "S"},  {0x0219, "s"}, {0x021A, "T"}, {0x021B, "t"}, {0x0237, "j"},
    {0x1E9E, "SS"}, {0x2010, "-"},  {0x2011, "-"}, {0x2012, "-"}, {0x2015, "-"}, {0x2032, "'"},
    {0x2033, "\""}, {0x2044, "/"},  {0x2212, "-"},
};

std::optional<std::string_view> ClosestLetters(char32_t c) {
  if (c >= 0x0100 && c <= 0x017F && kLatinExtendedA[c - 0x0100] != '*') {
    return kLatinExtendedA.substr(c - 0x0100, 1);
  }
  if (c >= 0x1EA0 && c <= 0x1EF9) return kLatinExtendedAdditional.substr(c - 0x1EA0, 1);
  for (const Closest& entry : kClosest) {
    if (entry.character == c) return entry.letters;
  }
  return std::nullopt;
}

// Combining accents and invisible format characters (zero-width spaces and joiners, marks of
// direction, the byte-order mark): nothing to show.
bool Invisible(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

// The character of the UTF-8 sequence at `at`, which moves past it; none for a byte that does
// not start a valid sequence, and then `at` is not moved.
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1Fu, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0Fu, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07u, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (at + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3Fu);
  }
  // Overlong forms, surrogates and values past the last character are no valid UTF-8.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  at += length;
  return value;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

bool ReadsAsUtf8(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) return true;
  bool above_127 = false;
  for (std::size_t at = 0; at < bytes.size();) {
    above_127 = above_127 || static_cast<unsigned char>(bytes[at]) > 127;
    if (!NextCharacter(bytes, at)) return false;
  }
  return above_127;
}

std::string AnsiFromUtf8Closest(std::string_view utf8) {
  if (utf8.starts_with(kByteOrderMark)) utf8.remove_prefix(kByteOrderMark.size());
  std::string ansi;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> character = NextCharacter(utf8, at);
    if (!character) {
      ansi.push_back(utf8[at++]);
      continue;
    }
    if (const std::optional<unsigned char> code = CodeOf(*character)) {
      ansi.push_back(static_cast<char>(*code));
    } else if (const std::optional<std::string_view> letters = ClosestLetters(*character)) {
      ansi += *letters;
    } else if (!Invisible(*character)) {
      ansi.push_back('?');
    }
  }
  return ansi;
}

std::string Utf8FromAnsi(std::string_view ansi) {
  std::string utf8;
  for (const char c : ansi) {
    const char32_t character = UnicodeOf(static_cast<unsigned char>(c));
    AppendUtf8(utf8, character != 0 || c == '\0' ? character : 0xFFFD);
  }
  return utf8;
}
