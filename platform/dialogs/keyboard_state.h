// Whether Shift is held, as the dialog manager's loops saw the key messages go by: Shift
// turns Tab backwards and makes the arrow keys of an edit field extend the selection.
#pragma once

#include "platform/types.h"

namespace dialog_manager {

// Records a WM_KEYDOWN / WM_KEYUP (and their WM_SYS forms) of VK_SHIFT.
void NoteKeyMessage(const MSG& msg);
bool ShiftHeld();

}  // namespace dialog_manager
