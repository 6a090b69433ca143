/*
 * Runs the dialog that sets or changes the password. InitDialog reads the stored, scrambled text
 * into StoredPassword, and whether that is empty decides if the old password is asked for. Edits
 * in the fields then enable or disable other controls, and OK checks the entries and writes the
 * new password scrambled. The handlers share the control handles below, so InitDialog must have
 * run first.
 */
#include "password/change_password_dialog.h"

#include <initializer_list>

#include "common/save_failure.h"
#include "common/saver_strings.h"
#include "common/shared_values.h"
#include "password/password_buffer.h"
#include "password/scramble.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/control_ids.h"

// These handles belong to the dialog now open; InitDialog fetches them anew at each opening.
HWND OldPasswordEdit = 0;
HWND NewPasswordEdit = 0;
HWND RetypePasswordEdit = 0;
HWND OldPasswordLabel = 0;
HWND NewPasswordLabel = 0;
HWND RetypePasswordLabel = 0;
HWND ChangeOkButton = 0;
// Holds the scrambled form as read from the file. A save does not update it; the next opening
// reads it again.
char StoredPassword[21] = {};
WORD HelpStarted = 0;

namespace {

using namespace change_password_ids;

static_assert(sizeof StoredPassword == kPasswordBufferSize);

// 20 characters, which leaves the last of the 21 bytes for the terminating zero.
constexpr WPARAM kPasswordLimit = kPasswordBufferSize - 1;

// A missing key and an empty value both count as no password, since the read defaults to an empty
// string.
bool HasPassword() { return StoredPassword[0] != '\0'; }

bool FieldIsEmpty(HWND dialog, INT id) {
  PasswordBuffer typed;
  GetDlgItemText(dialog, id, typed.text, kPasswordBufferSize);
  return typed.text[0] == '\0';
}

void EnableNewPasswordFields(BOOL enable) {
  EnableWindow(NewPasswordEdit, enable);
  EnableWindow(NewPasswordLabel, enable);
  EnableWindow(RetypePasswordEdit, enable);
  EnableWindow(RetypePasswordLabel, enable);
}

void InitDialog(HWND dialog) {
  OldPasswordEdit = GetDlgItem(dialog, kOldField);
  NewPasswordEdit = GetDlgItem(dialog, kNewField);
  RetypePasswordEdit = GetDlgItem(dialog, kRetypeField);
  ChangeOkButton = GetDlgItem(dialog, IDOK);
  OldPasswordLabel = GetDlgItem(dialog, kOldLabel);
  NewPasswordLabel = GetDlgItem(dialog, kNewLabel);
  RetypePasswordLabel = GetDlgItem(dialog, kRetypeLabel);

  PostMessage(OldPasswordEdit, EM_LIMITTEXT, kPasswordLimit, 0);
  PostMessage(NewPasswordEdit, EM_LIMITTEXT, kPasswordLimit, 0);
  PostMessage(RetypePasswordEdit, EM_LIMITTEXT, kPasswordLimit, 0);

  GetPrivateProfileString(PasswordSection, PasswordKey, "", StoredPassword,
                          sizeof StoredPassword, ControlIniName);
  if (HasPassword()) {
    EnableNewPasswordFields(FALSE);
    SetFocus(OldPasswordEdit);
  } else {
    EnableWindow(OldPasswordEdit, FALSE);
    EnableWindow(OldPasswordLabel, FALSE);
    // Cancel becomes the default button before OK is disabled, so that Enter does not fall on a
    // disabled button.
    SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
    EnableWindow(ChangeOkButton, FALSE);
    SetFocus(NewPasswordEdit);
  }
}

// Any text in the old field unlocks the new ones; whether it is the right password is checked only
// on OK.
void ApplyOldFieldRule(HWND dialog) {
  EnableNewPasswordFields(FieldIsEmpty(dialog, kOldField) ? FALSE : TRUE);
}

// With a stored password, OK is enabled whatever the new field holds. Without one, OK is enabled
// and made the default only while the new field has text.
void ApplyNewFieldRule(HWND dialog) {
  const bool empty = FieldIsEmpty(dialog, kNewField);
  if (HasPassword()) {
    EnableWindow(ChangeOkButton, TRUE);
    return;
  }
  SendMessage(dialog, DM_SETDEFID, empty ? IDCANCEL : IDOK, 0);
  EnableWindow(ChangeOkButton, empty ? FALSE : TRUE);
}

void QuitHelpIfStarted(HWND dialog) {
  if (HelpStarted) WinHelp(dialog, HelpFileName, HELP_QUIT, 0);
}

void RequestHelp(HWND dialog) {
  HelpStarted = WinHelp(dialog, HelpFileName, HELP_CONTEXT, kChangePasswordHelpContext) ? 1 : 0;
  if (!HelpStarted) MessageBox(dialog, HelpMemoryText, SaverTitle, MB_OK);
}

// A failed check: its message, the fields emptied in order, the focus on the field to retype.
void RefuseEntry(HWND dialog, LPCSTR text, std::initializer_list<INT> emptied, HWND focus) {
  MessageBox(dialog, text, ChangePasswordCaption, MB_ICONHAND);
  for (const INT id : emptied) SetDlgItemText(dialog, id, "");
  SetFocus(focus);
}

// Returns TRUE only once the new password is written; each FALSE leaves the dialog open. The
// stored password is never unscrambled: the typed old one goes through the same scramble and the
// results are compared.
BOOL ConfirmNewPassword(HWND dialog) {
  PasswordBuffer old_password;
  PasswordBuffer new_password;
  PasswordBuffer retyped;
  GetDlgItemText(dialog, kOldField, old_password.text, kPasswordBufferSize);
  ScramblePassword(old_password.text);
  GetDlgItemText(dialog, kNewField, new_password.text, kPasswordBufferSize);
  GetDlgItemText(dialog, kRetypeField, retyped.text, kPasswordBufferSize);

  if (HasPassword() && lstrcmpi(old_password.text, StoredPassword) != 0) {
    // Emptying the old field also locks the new ones again, through its change notice and
    // ApplyOldFieldRule.
    RefuseEntry(dialog, WrongOldPasswordText, {kNewField, kRetypeField, kOldField},
                OldPasswordEdit);
    return FALSE;
  }
  if (lstrcmpi(new_password.text, retyped.text) != 0) {
    // The old password stays in its field, so only the new pair has to be typed again.
    RefuseEntry(dialog, PasswordMismatchText, {kNewField, kRetypeField}, NewPasswordEdit);
    return FALSE;
  }
  // Scrambled in place, so this must follow the comparison with the plain retyped text.
  ScramblePassword(new_password.text);
  if (!WritePrivateProfileString(PasswordSection, PasswordKey, new_password.text,
                                 ControlIniName)) {
    // The password the user believes set is not stored: say so, and stay open for another try.
    TellSaveFailed(dialog, ControlIniName);
    return FALSE;
  }
  EndDialog(dialog, 1);
  // EndDialog only marks the dialog for closing, so its handle still serves for this call.
  QuitHelpIfStarted(dialog);
  return TRUE;
}

// The kind of notice is not looked at, so a field's rule may run more often than its text changes;
// it works from the current text and can be repeated.
BOOL OnCommand(HWND dialog, WPARAM id) {
  switch (id) {
    case kOldField:
      ApplyOldFieldRule(dialog);
      return FALSE;
    case kNewField:
      ApplyNewFieldRule(dialog);
      return FALSE;
    case IDOK:
      return ConfirmNewPassword(dialog);
    case IDCANCEL:
      EndDialog(dialog, 0);
      QuitHelpIfStarted(dialog);
      return FALSE;
    case kHelpButton:
      RequestHelp(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) {
    InitDialog(dialog);
    return FALSE;  // the focus stays where the initialisation put it
  }
  if (message == WM_COMMAND) return OnCommand(dialog, wparam);
  // The message is 0 when registration failed, and without the first test a WM_NULL, also 0, would
  // open help.
  if (SaverHelpMessage != 0 && message == SaverHelpMessage) RequestHelp(dialog);
  return FALSE;
}
