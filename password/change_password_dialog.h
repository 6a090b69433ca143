// The change-password dialog (dialog 2000), run by the set-up dialog: sets, changes or removes
// the screen-saver password, and opens help.
#pragma once

#include "platform/types.h"
#include "resources/dialog_ids.h"

// The help topic that the dialog's Help button and F1 open.
inline constexpr DWORD kChangePasswordHelpContext = 9000;

// The dialog's controls, taken at each opening.
extern HWND OldPasswordEdit;
extern HWND NewPasswordEdit;
extern HWND RetypePasswordEdit;
extern HWND OldPasswordLabel;
extern HWND NewPasswordLabel;
extern HWND RetypePasswordLabel;
extern HWND ChangeOkButton;
// The stored (scrambled) password as read when the dialog opened; empty when none is set.
extern char StoredPassword[21];
// The answer of the latest request to open help; once help was started, every later close of
// the dialog in this run also asks help to quit.
extern WORD HelpStarted;

// The dialog procedure. With a password stored, the old one must be typed first (which enables
// the new and retype fields); with none, OK stays disabled and Cancel is the default until a new
// password is typed. OK checks the old password (scrambled, letter case ignored) and that the
// new one was typed twice alike (letter case ignored), then ends the dialog with 1 and writes
// the scrambled new password (empty: no password) to "control.ini"; a failed check shows its
// message box and empties the fields. Cancel ends with 0 and writes nothing. The typed texts
// are wiped from memory after each use.
BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
