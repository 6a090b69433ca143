/*
 * Scrambles a text by chained XOR steps, each of which counts only if it gives an acceptable byte.
 * Every character is mixed with the length, then with PasswordMixChar at the start of a pass, or
 * else with its index and the neighbour that the same pass has just changed.
 */
#include "password/scramble.h"

#include "platform/kernel.h"

bool IsAcceptableScrambledChar(BYTE value) {
  if (value <= 0x20) return false;
  if (value == 0x3D || value == 0x5B || value == 0x5D) return false;
  if (value >= 0x7F && value <= 0x90) return false;
  if (value >= 0x93 && value <= 0x9F) return false;
  return true;
}

// A refused step is skipped, not retried: for the text "A", 0x41 ^ 1 gives 0x40, then 0x40 ^ 0x4B
// gives 0x0B, which is refused, so the result is "@".
void MixChar(char& c, WORD value) {
  const auto mixed = static_cast<BYTE>(static_cast<BYTE>(c) ^ static_cast<BYTE>(value & 0xFFu));
  if (IsAcceptableScrambledChar(mixed)) c = static_cast<char>(mixed);
}

void ScrambleText(LPSTR text) {
  if (text == nullptr) return;
  const INT length = lstrlen(text);
  if (length == 0) return;
  const auto n = static_cast<WORD>(length);

  for (INT j = 0; j < length; ++j) {
    char c = text[j];
    MixChar(c, n);
    if (j == 0) {
      MixChar(c, PasswordMixChar);
    } else {
      MixChar(c, static_cast<WORD>(j));
      MixChar(c, static_cast<BYTE>(text[j - 1]));
    }
    text[j] = c;
  }
  if (length == 1) return;

  for (INT j = static_cast<INT>(length - 1); j >= 0; --j) {
    char c = text[j];
    MixChar(c, n);
    if (j == length - 1) {
      MixChar(c, PasswordMixChar);
    } else {
      MixChar(c, static_cast<WORD>(j));
      MixChar(c, static_cast<BYTE>(text[j + 1]));
    }
    text[j] = c;
  }
}

void ScramblePassword(LPSTR password) {
  if (password == nullptr) return;
  AnsiUpper(password);
  ScrambleText(password);
}
