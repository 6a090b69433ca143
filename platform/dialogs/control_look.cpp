/*
 * Wraps the painting of a control, the reading of its text and the notification of its parent;
 * ControlPaint ties the paint DC and client rectangle to one scope.
 */
#include "platform/dialogs/control_look.h"

namespace dialog_manager {

// paint_ is declared before dc_, so it is zeroed first and what BeginPaint writes there survives
// for EndPaint.
ControlPaint::ControlPaint(HWND control) : control_(control), dc_(BeginPaint(control, &paint_)) {
  GetClientRect(control, &client_);
}

ControlPaint::~ControlPaint() { EndPaint(control_, &paint_); }

std::string WindowTextOf(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      GetWindowText(window, text.data(), static_cast<INT>(text.size()))));
  return text;
}

COLORREF TextColourOf(HWND control) {
  return IsWindowEnabled(control) ? kDialogText : kDisabledText;
}

void Repaint(HWND control) { InvalidateRect(control, nullptr, TRUE); }

void NotifyParent(HWND control, WORD code) {
  SendMessage(GetParent(control), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
              MAKELPARAM(control, code));
}

}  // namespace dialog_manager
