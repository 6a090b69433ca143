// The mnemonic of a control's text: the character after a single '&' ("&&" shows one '&').
#pragma once

#include <string_view>

namespace dialog_manager {

// The marked character, or '\0' when the text marks none.
char MnemonicOf(std::string_view text);
// Do two characters name the same mnemonic, letter case aside (the ANSI upper-casing)?
bool SameMnemonic(char a, char b);

}  // namespace dialog_manager
