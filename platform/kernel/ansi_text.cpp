// lstrlen, lstrcmpi and AnsiUpper over 8-bit ANSI texts.
#include <cstring>

#include "platform/kernel.h"
#include "platform/kernel/ansi_case.h"

INT lstrlen(LPCSTR text) {
  if (text == nullptr) return 0;
  const std::size_t length = std::strlen(text);
  // Longer texts report 32767, the largest 16-bit INT.
  return static_cast<INT>(length > 0x7FFF ? 0x7FFF : length);
}

// A null text compares as an empty one. Bytes are compared unsigned, so accented capitals sort
// after 'Z' instead of before 'A', and a text that is the start of the other sorts first.
INT lstrcmpi(LPCSTR a, LPCSTR b) {
  const char* left = a != nullptr ? a : "";
  const char* right = b != nullptr ? b : "";
  for (;; ++left, ++right) {
    const auto l = static_cast<unsigned char>(AnsiUpperChar(*left));
    const auto r = static_cast<unsigned char>(AnsiUpperChar(*right));
    if (l != r) return l < r ? -1 : 1;
    if (l == 0) return 0;
  }
}

LPSTR AnsiUpper(LPSTR text) {
  if (text == nullptr) return text;
  for (char* c = text; *c != '\0'; ++c) *c = AnsiUpperChar(*c);
  return text;
}
