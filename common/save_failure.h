// What the dialogs tell the user when a settings file could not be written: a settings change
// the user confirmed and that did not reach the disk must never look saved.
#pragma once

#include "platform/types.h"

// Shows a message box over `owner` naming `file` (a settings file in the Windows directory) with
// its directory, and the system's reason for the failure, taken from errno as the failed write
// left it. Returns when the user has closed the box.
void TellSaveFailed(HWND owner, LPCSTR file);
