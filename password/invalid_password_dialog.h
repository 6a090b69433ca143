// The incorrect-password box (dialog 2002), shown by the password prompt after a wrong entry.
#pragma once

#include "platform/types.h"
#include "resources/dialog_ids.h"

// Cleared when the box opens, set when the user dismisses it; until then the box keeps the
// activation.
extern WORD InvalidPasswordDismissed;

// The box's dialog procedure: the stop-sign icon and the caption SaverTitle; any command (OK,
// Enter, Escape, Close) dismisses it with 1; the window-switching, task-list and hot-key
// commands are swallowed.
BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
