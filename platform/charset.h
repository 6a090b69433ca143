// The system's 8-bit character set (code page 1252) against Unicode and UTF-8, for the screens
// that turn typed text into it and the tools that write texts the saver shows. Each header named
// here states its own contract.
#pragma once

#include "platform/kernel/ansi_charset.h"  // AnsiToUnicode, AnsiFromUnicode, AnsiFromUtf8
#include "platform/kernel/utf8_text.h"     // ReadsAsUtf8, AnsiFromUtf8Closest, Utf8FromAnsi
