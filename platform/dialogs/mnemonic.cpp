/*
 * Finds the character marked by a single '&' and compares two such characters after upper-casing
 * them.
 */
#include "platform/dialogs/mnemonic.h"

#include "platform/kernel.h"

namespace dialog_manager {

char MnemonicOf(std::string_view text) {
  // Stops one short of the end, so a trailing '&' marks nothing.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return text[i + 1];
    ++i;  // "&&" is a plain '&'
  }
  return '\0';
}

bool SameMnemonic(char a, char b) {
  char pair[2][2] = {{a, '\0'}, {b, '\0'}};
  AnsiUpper(pair[0]);
  AnsiUpper(pair[1]);
  return pair[0][0] == pair[1][0];
}

}  // namespace dialog_manager
