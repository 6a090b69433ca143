// The password prompt (dialog 2001) that the running saver shows before it may close, when
// password protection is on.
#pragma once

#include "platform/types.h"
#include "resources/dialog_ids.h"

// Set while the incorrect-password box runs: the prompt, behind it, then lets its own
// deactivation and the window-switching commands take their default course.
extern WORD InvalidPasswordShowing;

// The prompt's dialog procedure. It centres the prompt on the screen, limits the entry to 20
// characters, greys the Close item of its system menu, refuses to lose the activation and
// swallows the closing, task-list and hot-key commands (and window switching, unless the
// incorrect-password box is up). OK compares the scrambled entry with the stored value read
// afresh: equal ends the prompt with 1; different shows the incorrect-password box and then ends
// the prompt with 0. Cancel ends it with 0. The typed text is wiped from memory after the test.
BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
