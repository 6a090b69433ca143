// Profile files written by modern editors are UTF-8; the system's texts are 8-bit ANSI (code
// page 1252). These convert between the two, for the profile reads and writes and for tools
// that store texts in the catalogue.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 byte-order mark some editors put at the start of a file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Whether `bytes` are to be read as UTF-8: they start with the UTF-8 byte-order mark, or they
// are valid UTF-8 and hold a byte above 127. Plain ASCII and 8-bit ANSI text read as they stand
// (ANSI text with letters above 127 is almost never valid UTF-8).
bool ReadsAsUtf8(std::string_view bytes);

// `utf8` (a byte-order mark at its start dropped) in ANSI. A character the code page lacks
// becomes its closest plain letter or letters ("ł" "l", "Ő" "O", "Ĳ" "IJ"); combining accents
// and invisible format characters are dropped; anything else becomes '?'. A byte that is not
// valid UTF-8 is taken as an ANSI character.
std::string AnsiFromUtf8Closest(std::string_view utf8);

// `ansi` in UTF-8; the five codes the page leaves undefined become U+FFFD.
std::string Utf8FromAnsi(std::string_view ansi);
