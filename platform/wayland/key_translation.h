// Keys of a Wayland keyboard (xkbcommon keysyms and evdev key codes) as the platform's
// virtual-key codes.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The virtual-key code of a key, by the symbol it gives in the keyboard's current state
// (`keysym`), so that the key labelled A is VK 'A' on every layout; a key whose symbol has no
// Latin meaning (a letter of another script, a French digit key typing '&', Shift+1 typing '!')
// is known by its place on the board (`evdev_code`, the key as on a US keyboard), and so is the
// key beside the left Shift of a 102-key board. Keypad digits are VK_NUMPAD0-9 with Num Lock on
// and their cursor keys when it is off (xkbcommon gives the symbol for the Num Lock state). 0
// for a key the platform has no code for.
WORD VirtualKeyOfKeysym(std::uint32_t keysym, std::uint32_t evdev_code);
