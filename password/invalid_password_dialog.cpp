/*
 * Shows a modal warning that holds the activation through the shared flag InvalidPasswordDismissed
 * until the first command ends it.
 */
#include "password/invalid_password_dialog.h"

#include "common/saver_strings.h"
#include "platform/user.h"
#include "resources/control_ids.h"

WORD InvalidPasswordDismissed = 0;

BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      InvalidPasswordDismissed = 0;
      SendDlgItemMessage(dialog, invalid_password_ids::kIcon, STM_SETICON, LoadIcon(0, IDI_HAND),
                         0);
      ShowWindow(dialog, SW_SHOWNORMAL);
      SetWindowText(dialog, SaverTitle);
      return TRUE;
    case WM_NCACTIVATE:
      // A zero wparam means the box is losing the activation; TRUE then keeps the default handling
      // from running.
      return wparam == 0 && !InvalidPasswordDismissed ? TRUE : FALSE;
    case WM_COMMAND:
      // Set before EndDialog, so that the deactivation that closing brings is let through.
      InvalidPasswordDismissed = 1;
      EndDialog(dialog, 1);
      return TRUE;
    case WM_SYSCOMMAND:
      switch (wparam) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
        case SC_TASKLIST:
        case SC_HOTKEY:
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}
