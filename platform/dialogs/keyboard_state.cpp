/*
 * Keeps one Shift flag for the whole program, changed only by the Shift key messages passed to
 * NoteKeyMessage and read through ShiftHeld.
 */
#include "platform/dialogs/keyboard_state.h"

namespace dialog_manager {

namespace {

bool shift_held = false;

}  // namespace

void NoteKeyMessage(const MSG& msg) {
  const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  const bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
  if (!down && !up) return;
  if (msg.wParam == VK_SHIFT) shift_held = down;
}

bool ShiftHeld() { return shift_held; }

}  // namespace dialog_manager
