// The dialog window's procedure: the dialog procedure first, then, when it answers FALSE, the
// default dialog handling (DefDlgProc) and below it DefWindowProc.
#include "platform/dialogs/dialog_manager.h"
#include "platform/dialogs/system_menu.h"
#include "platform/dialogs/window_data.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "platform/user/user_extras.h"

namespace dialog_manager {

namespace {

// One record for each dialog window, from WM_NCCREATE to WM_NCDESTROY. FindDialog and DialogOf
// take a window for a dialog only while its record is here.
WindowData<DialogData> dialogs;

// What the dialog window answers when its dialog procedure handled a message: 0, except for the
// messages whose answer is the value itself.
LRESULT AnswerOfHandled(UINT message, BOOL handled) {
  switch (message) {
    case WM_INITDIALOG:
    case WM_CTLCOLOR:
      return handled;
    default:
      return 0;
  }
}

// The remembered control may since have been destroyed, moved to another parent, disabled or
// hidden, so its handle is checked before use. When it fails a check, or none was remembered, the
// first tab stop gets the focus; a dialog without tab stops is left as it is.
void RestoreFocus(HWND dialog) {
  DialogData* data = FindDialog(dialog);
  if (!data) return;
  const HWND last = data->last_focus;
  if (last && IsWindow(last) && DialogOf(last) == dialog && CanTakeFocus(last)) {
    SetFocus(last);
  } else if (const HWND first = GetNextDlgTabItem(dialog, 0, FALSE)) {
    FocusControl(dialog, first);
  }
}

// A dialog with no Cancel button still gets IDCANCEL, with a zero handle in lparam; only a
// disabled button refuses the close.
void Cancel(HWND dialog) {
  const HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel && !IsWindowEnabled(cancel)) {
    MessageBeep(0);
    return;
  }
  // Posted rather than sent, so the dialog procedure handles the command after WM_CLOSE has
  // returned.
  PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
}

LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
      Cancel(dialog);
      return 0;
    case WM_ACTIVATE:
      if (wparam != WA_INACTIVE) RestoreFocus(dialog);
      return 0;
    case WM_SETFOCUS:
      RestoreFocus(dialog);
      return 0;
    case DM_GETDEFID: {
      const DialogData* data = FindDialog(dialog);
      // An id of 0 stands for no default button. With default_id 1 the answer has 1 in its low
      // word and DC_HASDEFID in its high word.
      return data && data->default_id ? MAKELONG(data->default_id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
      if (DialogData* data = FindDialog(dialog)) data->default_id = wparam;
      UpdateDefaultButtonLook(dialog);
      return TRUE;
    case WM_NEXTDLGCTL: {
      // A nonzero low word of lparam makes wparam the control itself; otherwise wparam gives the
      // direction from the focused control, nonzero meaning backwards.
      const HWND target = LOWORD(static_cast<DWORD>(lparam))
                              ? static_cast<HWND>(wparam)
                              : GetNextDlgTabItem(dialog, GetFocus(), wparam ? TRUE : FALSE);
      if (target && DialogOf(target) == dialog) FocusControl(dialog, target);
      return 0;
    }
    case WM_NCDESTROY: {
      const LRESULT answer = DefWindowProc(dialog, message, wparam, lparam);
      // Looked up only after DefWindowProc has returned. The font must go before Detach, because
      // the record holds its handle.
      if (DialogData* data = FindDialog(dialog); data && data->owns_font) DeleteObject(data->font);
      dialogs.Detach(dialog);
      ForgetSystemMenu(dialog);
      return answer;
    }
    default:
      return DefWindowProc(dialog, message, wparam, lparam);
  }
}

}  // namespace

DialogData* FindDialog(HWND dialog) { return dialog ? dialogs.Find(dialog) : nullptr; }

HWND DialogOf(HWND control) {
  // GetParent gives the owner of a popup window, so without this test a popup owned by a dialog
  // would pass for one of its controls.
  if (!(static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)) & WS_CHILD)) return 0;
  const HWND parent = GetParent(control);
  return FindDialog(parent) ? parent : 0;
}

LRESULT DialogWindowProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* prototype = static_cast<const DialogData*>(GetWindowCreateParams(dialog));
    DialogData& data = dialogs.Attach(dialog);
    // The prototype is copied before the lookup below, so the dialog procedure already receives
    // this WM_NCCREATE.
    if (prototype) data = *prototype;
    ForgetSystemMenu(dialog);  // a menu left by an earlier window of this handle
  }
  if (const DialogData* data = FindDialog(dialog); data && data->proc) {
    // The record is not touched after this call, since the procedure may destroy the dialog and
    // the record with it.
    if (const BOOL handled = data->proc(dialog, message, wparam, lparam)) {
      // A handled WM_NCDESTROY still lets the record go.
      if (message == WM_NCDESTROY) DefaultDialogHandling(dialog, message, wparam, lparam);
      return AnswerOfHandled(message, handled);
    }
  }
  return DefaultDialogHandling(dialog, message, wparam, lparam);
}

}  // namespace dialog_manager

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  return dialog_manager::DialogWindowProc(dialog, message, wparam, lparam);
}
