#include "platform/kernel/utf8_text.h"

#include <optional>

#include "platform/kernel/ansi_charset.h"

namespace {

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

// The character at `at`, which moves past it; none for a byte that does not start a valid
// sequence, and then `at` is not moved.
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& at) {
  std::size_t next = at;
  const std::optional<char32_t> character = NextUtf8Character(text, next);
  if (character) at = next;
  return character;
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
  if (bytes.starts_with(kUtf8ByteOrderMark)) return true;
  bool above_127 = false;
  for (std::size_t at = 0; at < bytes.size();) {
    above_127 = above_127 || static_cast<unsigned char>(bytes[at]) > 127;
    if (!NextCharacter(bytes, at)) return false;
  }
  return above_127;
}

std::string AnsiFromUtf8Closest(std::string_view utf8) {
  if (utf8.starts_with(kUtf8ByteOrderMark)) utf8.remove_prefix(kUtf8ByteOrderMark.size());
  std::string ansi;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> character = NextCharacter(utf8, at);
    if (!character) {
      ansi.push_back(utf8[at++]);
      continue;
    }
    if (const BYTE code = AnsiFromUnicode(*character); code != 0 || *character == 0) {
      ansi.push_back(static_cast<char>(code));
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
    const char32_t character = AnsiToUnicode(static_cast<BYTE>(c));
    AppendUtf8(utf8, character != 0 || c == '\0' ? character : 0xFFFD);
  }
  return utf8;
}
