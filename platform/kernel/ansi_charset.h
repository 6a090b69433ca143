// The platform's 8-bit ANSI character set (code page 1252) against Unicode: the fonts show its
// characters, typed text from the desktop (UTF-8) comes in as them (the form WM_CHAR carries).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

// The Unicode character of an 8-bit ANSI character; 0 for the five codes the page leaves
// undefined.
char32_t AnsiToUnicode(BYTE character);

// The code page 1252 character of a Unicode character; 0 when the page has none for it (and for
// the C1 control range 0x80-0x9F, which the page uses for other characters).
BYTE AnsiFromUnicode(char32_t character);

// The character of the UTF-8 sequence at `at` in `text` (at < text.size()), which moves past
// it; none for a malformed sequence (overlong, a surrogate, past U+10FFFF, cut short), after
// which `at` stands past the bytes that were looked at.
std::optional<char32_t> NextUtf8Character(std::string_view text, std::size_t& at);

// The ANSI characters of `utf8`, in order. Characters the page cannot show are left out, and so
// are malformed UTF-8 sequences: a typed character that cannot be shown is not typed.
std::string AnsiFromUtf8(std::string_view utf8);
