// The saver's set-up dialog (template kConfigureDialogId) and the step run just before it is
// created.
#pragma once

#include "platform/types.h"
#include "resources/dialog_ids.h"

// The most minutes the dialog hands on: the platform takes the timeout as 16 bits of seconds,
// and 1092 minutes (65520 seconds) is the largest whole number of minutes that fits. A larger
// entry is handed on as 1092 minutes instead of wrapping round to a short timeout.
inline constexpr UINT kMaxTimeoutMinutes = 1092;

// The dialog's OK button, which gets the focus back after the change-password dialog, and its
// "&Set Password..." button, enabled exactly while the password switch is on; taken when the
// dialog opens.
extern HWND OkButton;
extern HWND SetPasswordButton;

// The dialog procedure of the configuration dialog. It shows the settings read from the INI
// files; OK stores them (with no range checks: text that is no number is stored as 0), turns
// the platform's screen saving on, hands it the timeout in seconds, makes this saver the current
// one ("SCRNSAVE.EXE" in "System.ini") and ends the dialog with 1; Cancel ends it with 0 and
// writes nothing. "&Set Password..." runs the change-password dialog; the help message answers
// with a fixed message box.
BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Does nothing and answers TRUE; the dialog runs only when it does.
BOOL PrepareDialogClasses(HINSTANCE instance);
