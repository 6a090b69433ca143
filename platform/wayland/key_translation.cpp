#include "platform/wayland/key_translation.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <iterator>

#include "platform/screen/desktop_keys.h"

namespace {

// The evdev code of the key beside the left Shift on a 102-key board.
constexpr std::uint32_t kEvdev102nd = 86;

struct KeyCode {
  std::uint32_t keysym;
  WORD vk;
};

constexpr KeyCode kKeys[] = {
    {XKB_KEY_BackSpace, VK_BACK}, {XKB_KEY_Tab, VK_TAB}, {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_Return, VK_RETURN}, {XKB_KEY_KP_Enter, VK_RETURN}, {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_space, VK_SPACE}, {XKB_KEY_KP_Space, VK_SPACE},
    {XKB_KEY_Shift_L, VK_SHIFT}, {XKB_KEY_Shift_R, VK_SHIFT},
    {XKB_KEY_Control_L, VK_CONTROL}, {XKB_KEY_Control_R, VK_CONTROL},
    {XKB_KEY_Alt_L, VK_MENU}, {XKB_KEY_Alt_R, VK_MENU}, {XKB_KEY_ISO_Level3_Shift, VK_MENU},
    {XKB_KEY_Mode_switch, VK_MENU}, {XKB_KEY_Meta_L, VK_MENU}, {XKB_KEY_Meta_R, VK_MENU},
    {XKB_KEY_Super_L, kVkLeftWin}, {XKB_KEY_Super_R, kVkRightWin}, {XKB_KEY_Menu, kVkApps},
    {XKB_KEY_Pause, VK_PAUSE}, {XKB_KEY_Caps_Lock, VK_CAPITAL}, {XKB_KEY_Num_Lock, VK_NUMLOCK},
    {XKB_KEY_Scroll_Lock, VK_SCROLL}, {XKB_KEY_Print, VK_SNAPSHOT},
    {XKB_KEY_Prior, VK_PRIOR}, {XKB_KEY_Next, VK_NEXT}, {XKB_KEY_End, VK_END},
    {XKB_KEY_Home, VK_HOME}, {XKB_KEY_Left, VK_LEFT}, {XKB_KEY_Up, VK_UP},
    {XKB_KEY_Right, VK_RIGHT}, {XKB_KEY_Down, VK_DOWN}, {XKB_KEY_Insert, VK_INSERT},
    {XKB_KEY_Delete, VK_DELETE}, {XKB_KEY_Help, VK_HELP},
    {XKB_KEY_KP_Prior, VK_PRIOR}, {XKB_KEY_KP_Next, VK_NEXT}, {XKB_KEY_KP_End, VK_END},
    {XKB_KEY_KP_Home, VK_HOME}, {XKB_KEY_KP_Left, VK_LEFT}, {XKB_KEY_KP_Up, VK_UP},
    {XKB_KEY_KP_Right, VK_RIGHT}, {XKB_KEY_KP_Down, VK_DOWN}, {XKB_KEY_KP_Insert, VK_INSERT},
    {XKB_KEY_KP_Delete, VK_DELETE}, {XKB_KEY_KP_Begin, VK_CLEAR},
    {XKB_KEY_KP_Decimal, VK_DECIMAL}, {XKB_KEY_KP_Separator, VK_DECIMAL},
    {XKB_KEY_KP_Multiply, VK_MULTIPLY}, {XKB_KEY_KP_Add, VK_ADD},
    {XKB_KEY_KP_Subtract, VK_SUBTRACT}, {XKB_KEY_KP_Divide, VK_DIVIDE},
    {XKB_KEY_semicolon, kVkOem1}, {XKB_KEY_colon, kVkOem1},
    {XKB_KEY_equal, kVkOemPlus}, {XKB_KEY_plus, kVkOemPlus},
    {XKB_KEY_comma, kVkOemComma}, {XKB_KEY_less, kVkOemComma},
    {XKB_KEY_minus, kVkOemMinus}, {XKB_KEY_underscore, kVkOemMinus},
    {XKB_KEY_period, kVkOemPeriod}, {XKB_KEY_greater, kVkOemPeriod},
    {XKB_KEY_slash, kVkOem2}, {XKB_KEY_question, kVkOem2},
    {XKB_KEY_grave, kVkOem3}, {XKB_KEY_asciitilde, kVkOem3},
    {XKB_KEY_bracketleft, kVkOem4}, {XKB_KEY_braceleft, kVkOem4},
    {XKB_KEY_backslash, kVkOem5}, {XKB_KEY_bar, kVkOem5},
    {XKB_KEY_bracketright, kVkOem6}, {XKB_KEY_braceright, kVkOem6},
    {XKB_KEY_apostrophe, kVkOem7}, {XKB_KEY_quotedbl, kVkOem7},
};

// Letters, digits and function keys; the keysym table of the rest.
WORD KeyByKeysym(std::uint32_t keysym) {
  if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return static_cast<WORD>('A' + keysym - XKB_KEY_a);
  if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) return static_cast<WORD>('A' + keysym - XKB_KEY_A);
  if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return static_cast<WORD>('0' + keysym - XKB_KEY_0);
  if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9) {
    return static_cast<WORD>(VK_NUMPAD0 + keysym - XKB_KEY_KP_0);
  }
  if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F12) return static_cast<WORD>(VK_F1 + keysym - XKB_KEY_F1);
  for (const KeyCode& key : kKeys) {
    if (key.keysym == keysym) return key.vk;
  }
  return 0;
}

// The symbol the key at `evdev_code` types on a US keyboard, for the letter, digit and
// punctuation keys; 0 for the others.
std::uint32_t UsKeysymAt(std::uint32_t evdev_code) {
  // The evdev codes of the rows, left to right (KEY_1 is 2, KEY_Q 16, KEY_A 30, KEY_Z 44).
  static constexpr struct {
    std::uint32_t first_code;
    const char* keys;
  } kRows[] = {
      {2, "1234567890-="}, {16, "qwertyuiop[]"}, {30, "asdfghjkl;'`"}, {43, "\\zxcvbnm,./"},
  };
  for (const auto& row : kRows) {
    const std::uint32_t length = static_cast<std::uint32_t>(std::char_traits<char>::length(row.keys));
    if (evdev_code >= row.first_code && evdev_code < row.first_code + length) {
      // Latin-1 keysyms are the characters' own codes.
      return static_cast<unsigned char>(row.keys[evdev_code - row.first_code]);
    }
  }
  return 0;
}

}  // namespace

WORD VirtualKeyOfKeysym(std::uint32_t keysym, std::uint32_t evdev_code) {
  // The key beside the left Shift types '<' on most layouts, which is also the comma key's
  // shifted symbol: it is known by its place.
  if (evdev_code == kEvdev102nd) return kVkOem102;
  if (WORD vk = KeyByKeysym(keysym); vk != 0) return vk;
  const std::uint32_t us = UsKeysymAt(evdev_code);
  return us != 0 ? KeyByKeysym(us) : 0;
}

