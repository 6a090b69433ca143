// How cbmtool's own line files (the import manifest, the photo library) keep a text inside one
// tab-separated field of one line: tabs, line breaks and backslashes are written as \t, \n, \r
// and \\, and read back so. A backslash before any other character, or at the end, stands for
// that character (or itself).
#pragma once

#include <string>
#include <string_view>

std::string EscapedField(std::string_view text);
std::string UnescapedField(std::string_view text);
