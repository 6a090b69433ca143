/*
 * Finds the platform's virtual-key code for an SDL key by trying the layout's meaning first and
 * the key's place second. KeyByLayout knows letters, digits, named keys and US punctuation; when
 * the layout types something else, UsKeyAt swaps the place for the character a US keyboard has
 * there, and KeyByLayout is asked again. A result of 0 means that no step had a code.
 */
#include "platform/sdl2/key_codes.h"

#include "platform/screen/desktop_keys.h"

namespace {

// The digit and point keys have two meanings, chosen by Num Lock: keypad 4 gives VK_NUMPAD0 + 4
// with it and VK_LEFT without. Gives 0 for any other key, so the caller goes on to its own table.
WORD KeypadKey(SDL_Keycode key, bool num_lock) {
  struct Pad {
    SDL_Keycode key;
    WORD with_num_lock;
    WORD without;
  };
  static constexpr Pad kPad[] = {
      {SDLK_KP_0, VK_NUMPAD0 + 0, VK_INSERT}, {SDLK_KP_1, VK_NUMPAD0 + 1, VK_END},
      {SDLK_KP_2, VK_NUMPAD0 + 2, VK_DOWN},   {SDLK_KP_3, VK_NUMPAD0 + 3, VK_NEXT},
      {SDLK_KP_4, VK_NUMPAD0 + 4, VK_LEFT},   {SDLK_KP_5, VK_NUMPAD0 + 5, VK_CLEAR},
      {SDLK_KP_6, VK_NUMPAD0 + 6, VK_RIGHT},  {SDLK_KP_7, VK_NUMPAD0 + 7, VK_HOME},
      {SDLK_KP_8, VK_NUMPAD0 + 8, VK_UP},     {SDLK_KP_9, VK_NUMPAD0 + 9, VK_PRIOR},
      {SDLK_KP_PERIOD, VK_DECIMAL, VK_DELETE},
  };
  for (const Pad& pad : kPad) {
    if (pad.key == key) return num_lock ? pad.with_num_lock : pad.without;
  }
  return 0;
}

WORD KeyByLayout(SDL_Keycode key, bool num_lock) {
  // SDL's letter codes are lower case, the virtual keys upper case: SDLK_c gives 'A' + 2 = 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<WORD>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<WORD>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<WORD>(VK_F1 + (key - SDLK_F1));
  if (WORD pad = KeypadKey(key, num_lock); pad != 0) return pad;
  switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: case SDLK_MODE: return VK_MENU;
    case SDLK_LGUI: return kVkLeftWin;
    case SDLK_RGUI: return kVkRightWin;
    case SDLK_APPLICATION: return kVkApps;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_HELP: return VK_HELP;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return kVkOem1;
    case SDLK_EQUALS: return kVkOemPlus;
    case SDLK_COMMA: return kVkOemComma;
    case SDLK_MINUS: return kVkOemMinus;
    case SDLK_PERIOD: return kVkOemPeriod;
    case SDLK_SLASH: return kVkOem2;
    case SDLK_BACKQUOTE: return kVkOem3;
    case SDLK_LEFTBRACKET: return kVkOem4;
    case SDLK_BACKSLASH: return kVkOem5;
    case SDLK_RIGHTBRACKET: return kVkOem6;
    case SDLK_QUOTE: return kVkOem7;
    default: return 0;
  }
}

// What the key at `scancode` types on a US keyboard, for the keys whose code follows it.
SDL_Keycode UsKeyAt(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return SDLK_a + (scancode - SDL_SCANCODE_A);
  }
  // Scancodes run from 1 to 9 and then 0, key codes from 0 to 9, so 0 cannot join this range and
  // has its own case below.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return SDLK_1 + (scancode - SDL_SCANCODE_1);
  }
  switch (scancode) {
    case SDL_SCANCODE_0: return SDLK_0;
    case SDL_SCANCODE_SEMICOLON: return SDLK_SEMICOLON;
    case SDL_SCANCODE_EQUALS: return SDLK_EQUALS;
    case SDL_SCANCODE_COMMA: return SDLK_COMMA;
    case SDL_SCANCODE_MINUS: return SDLK_MINUS;
    case SDL_SCANCODE_PERIOD: return SDLK_PERIOD;
    case SDL_SCANCODE_SLASH: return SDLK_SLASH;
    case SDL_SCANCODE_GRAVE: return SDLK_BACKQUOTE;
    case SDL_SCANCODE_LEFTBRACKET: return SDLK_LEFTBRACKET;
    case SDL_SCANCODE_BACKSLASH: return SDLK_BACKSLASH;
    case SDL_SCANCODE_RIGHTBRACKET: return SDLK_RIGHTBRACKET;
    case SDL_SCANCODE_APOSTROPHE: return SDLK_QUOTE;
    default: return SDLK_UNKNOWN;
  }
}

}  // namespace

// A French layout's top-row key typing '&' has no layout entry, so its place gives SDLK_1 and then
// '1'; a Cyrillic letter at the A place likewise gives 'A'.
WORD VirtualKeyOf(SDL_Keycode key, SDL_Scancode scancode, bool num_lock) {
  if (WORD vk = KeyByLayout(key, num_lock); vk != 0) return vk;
  // Asked before the US table, which has no entry for this key; where the layout types a backslash
  // with it, kVkOem5 has already been returned.
  if (scancode == SDL_SCANCODE_NONUSBACKSLASH) return kVkOem102;
  return KeyByLayout(UsKeyAt(scancode), num_lock);
}

