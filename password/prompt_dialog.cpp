/*
 * Asks for the password and turns the answer into the dialog's result, 1 for a match and 0
 * otherwise. DLGGETPASSWORD routes messages to the helpers: InitPrompt prepares the window, and OK
 * leads through TestPassword to the comparison. A mismatch runs a second modal box inside the
 * prompt's own message handling. InvalidPasswordShowing, raised around that box, relaxes the
 * activation and window-switching rules meanwhile.
 */
#include "password/prompt_dialog.h"

#include "common/saver_strings.h"
#include "password/invalid_password_dialog.h"
#include "password/password_buffer.h"
#include "password/scramble.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/control_ids.h"

WORD InvalidPasswordShowing = 0;

namespace {

using namespace password_prompt_ids;

// Leaves one byte for the terminating zero: 21 - 1 = 20 characters.
constexpr WPARAM kPasswordLimit = kPasswordBufferSize - 1;

// Adds half the negated size to the screen's middle: a 640-pixel screen and a 301-pixel dialog
// give 320 - 150 = 170 for the left edge.
void CentreOnScreen(HWND dialog) {
  RECT rect;
  GetWindowRect(dialog, &rect);
  // Each half truncates toward zero, as the integer division does.
  const int left = GetSystemMetrics(SM_CXSCREEN) / 2 + (rect.left - rect.right) / 2;
  const int top = GetSystemMetrics(SM_CYSCREEN) / 2 + (rect.top - rect.bottom) / 2;
  MoveWindow(dialog, static_cast<INT>(left), static_cast<INT>(top),
             static_cast<INT>(rect.right - rect.left), static_cast<INT>(rect.bottom - rect.top),
             FALSE);
}

void InitPrompt(HWND dialog) {
  const HICON icon = LoadIcon(0, IDI_EXCLAMATION);
  SendDlgItemMessage(dialog, kIcon, STM_SETICON, icon, 0);
  SetWindowText(dialog, SaverTitle);
  CentreOnScreen(dialog);
  PostMessage(GetDlgItem(dialog, kPasswordField), EM_LIMITTEXT, kPasswordLimit, 0);
  ShowWindow(dialog, SW_SHOWNORMAL);
  // Greying covers the menu item; an SC_CLOSE that arrives another way is stopped by
  // SwallowsSystemCommand.
  EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE,
                 MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
}

// Both texts are compared only scrambled; both buffers are wiped on the way out.
bool EntryMatchesStoredPassword(HWND dialog) {
  PasswordBuffer typed;
  PasswordBuffer stored;
  GetDlgItemText(dialog, kPasswordField, typed.text, kPasswordBufferSize);
  GetPrivateProfileString(PasswordSection, PasswordKey, "", stored.text, kPasswordBufferSize,
                          ControlIniName);
  // The stored text is already scrambled, so only the entry is converted here.
  ScramblePassword(typed.text);
  return lstrcmpi(typed.text, stored.text) == 0;
}

void ShowInvalidPasswordBox(HWND prompt) {
  const HINSTANCE instance = GetWindowWord(prompt, GWW_HINSTANCE);
  // Raised before the box opens, because opening it deactivates the prompt, which would otherwise
  // resist.
  InvalidPasswordShowing = 1;
  if (const DLGPROC box = MakeProcInstance(DLGINVALIDPASSWORD, instance)) {
    DialogBox(instance, MAKEINTRESOURCE(kInvalidPasswordDialogId), prompt, box);
    FreeProcInstance(box);
  }
  InvalidPasswordShowing = 0;
}

void EndPrompt(HWND dialog, INT result) {
  // TRUE restores the default system menu, undoing the greyed Close item.
  GetSystemMenu(dialog, TRUE);
  EndDialog(dialog, result);
}

BOOL TestPassword(HWND dialog) {
  if (EntryMatchesStoredPassword(dialog)) {
    EndDialog(dialog, 1);
    return TRUE;
  }
  // Returns only once the box is dismissed or could not open; either way the prompt then ends with
  // 0.
  ShowInvalidPasswordBox(dialog);
  EndPrompt(dialog, 0);
  return FALSE;
}

BOOL SwallowsSystemCommand(WPARAM command) {
  switch (command) {
    case SC_CLOSE:
    case SC_TASKLIST:
    case SC_HOTKEY:
      return TRUE;
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
      return InvalidPasswordShowing ? FALSE : TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      InitPrompt(dialog);
      return TRUE;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
      // Keep the activation while the prompt is alone on top.
      return wparam == 0 && !InvalidPasswordShowing ? TRUE : FALSE;
    case WM_COMMAND:
      if (wparam == IDOK) return TestPassword(dialog);
      if (wparam == IDCANCEL) EndPrompt(dialog, 0);
      return FALSE;
    case WM_SYSCOMMAND:
      return SwallowsSystemCommand(wparam);
    default:
      return FALSE;
  }
}
