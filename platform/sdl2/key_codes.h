// Keys of the desktop's keyboard as the platform's virtual-key codes.
#pragma once

#include <SDL.h>

#include "platform/types.h"

// The virtual-key code of a key, by what the keyboard layout says it is (`key`), so that the
// key labelled A is VK 'A' on every layout; a key the layout gives no Latin meaning (a letter of
// another script, a French digit key typing '&') is known by its place on the board
// (`scancode`, as on a US keyboard). Keypad digits are VK_NUMPAD0-9 with Num Lock on and the
// cursor keys they are labelled with when it is off. 0 for a key the platform has no code for.
WORD VirtualKeyOf(SDL_Keycode key, SDL_Scancode scancode, bool num_lock);
