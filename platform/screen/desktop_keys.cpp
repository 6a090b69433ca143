/*
 * Turns a virtual key and its modifiers into a control code.
 */
#include "platform/screen/desktop_keys.h"

BYTE ControlCharacterOf(WORD vk, bool control, bool alt) {
  switch (vk) {
    case VK_RETURN: return control ? 0x0A : 0x0D;
    case VK_BACK: return control ? 0x7F : 0x08;
    case VK_TAB: return 0x09;
    case VK_ESCAPE: return 0x1B;
    default: break;
  }
  // Control with 'C' gives 'C' - 'A' + 1 = 3.
  if (control && !alt && vk >= 'A' && vk <= 'Z') return static_cast<BYTE>(vk - 'A' + 1);
  return 0;
}
