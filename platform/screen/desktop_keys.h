// What both desktop back ends need to turn a keyboard's keys into the platform's: the virtual-key
// codes of the keys that have no name among the platform's own (the punctuation keys, named by
// what they type on a US keyboard, and the Windows keys), and the control characters keys type.
#pragma once

#include "platform/types.h"

inline constexpr WORD kVkOem1 = 0xBA;       // ; :
inline constexpr WORD kVkOemPlus = 0xBB;    // = +
inline constexpr WORD kVkOemComma = 0xBC;   // , <
inline constexpr WORD kVkOemMinus = 0xBD;   // - _
inline constexpr WORD kVkOemPeriod = 0xBE;  // . >
inline constexpr WORD kVkOem2 = 0xBF;       // / ?
inline constexpr WORD kVkOem3 = 0xC0;       // ` ~
inline constexpr WORD kVkOem4 = 0xDB;       // [ {
inline constexpr WORD kVkOem5 = 0xDC;       // \ |
inline constexpr WORD kVkOem6 = 0xDD;       // ] }
inline constexpr WORD kVkOem7 = 0xDE;       // ' "
inline constexpr WORD kVkOem102 = 0xE2;     // the extra key beside the left Shift
inline constexpr WORD kVkLeftWin = 0x5B;
inline constexpr WORD kVkRightWin = 0x5C;
inline constexpr WORD kVkApps = 0x5D;

// The control character a key types, which the desktops' text input does not report: Enter
// 0x0D (0x0A with Control), Backspace 0x08 (0x7F with Control), Tab 0x09, Escape 0x1B, and
// Control with a letter 0x01-0x1A (not with Alt as well, which is how AltGr arrives). 0 for
// every other key: its character, if any, comes as typed text.
BYTE ControlCharacterOf(WORD vk, bool control, bool alt);
