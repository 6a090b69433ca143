// The scrambling of screen-saver passwords. Only scrambled texts are ever stored (key
// "Password" of section "ScreenSaver" in "control.ini") or compared; the scrambled value is
// that file's stored format, so the steps below and PasswordMixChar never change.
#pragma once

#include "platform/types.h"

// The fixed byte mixed into the first character handled by each pass.
inline constexpr BYTE PasswordMixChar = 0x4B;

// True for the byte values a mixing step may produce: 0x21-0x7E but '=', '[' and ']'; 0x91,
// 0x92; 0xA0-0xFF. None of them can end a text or break a line of a profile file.
bool IsAcceptableScrambledChar(BYTE value);

// c XOR the low 8 bits of `value`, when that is acceptable; otherwise c stays as it was.
void MixChar(char& c, WORD value);

// Scrambles the zero-terminated text in place; its length does not change. Nothing when the
// text is empty; a forward pass for one character; a forward and a backward pass for more.
void ScrambleText(LPSTR text);

// Upper-cases the password (AnsiUpper) and scrambles it in place. The result depends on the
// text alone, and passwords that differ only in letter case give the same result.
void ScramblePassword(LPSTR password);
