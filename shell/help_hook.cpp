#include "shell/help_hook.h"

#include "common/shared_values.h"
#include "platform/user.h"

HOOKPROC HelpHookInstance = nullptr;
HOOKPROC PreviousHelpHook = nullptr;

namespace {

// The dialog that holds `window`: the first window up the parent chain that is not a child,
// or the topmost child when a child has no parent.
HWND HoldingDialog(HWND window) {
  while (static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & WS_CHILD) {
    const HWND parent = GetWindowWord(window, GWW_HWNDPARENT);
    if (!parent) break;
    window = parent;
  }
  return window;
}

}  // namespace

LRESULT HELPMESSAGEFILTERHOOKFUNCTION(INT code, WPARAM wparam, MSG* msg) {
  if (code > MSGF_DIALOGBOX) return 0;
  if (code == MSGF_DIALOGBOX && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
    const HWND start = msg->hwnd ? msg->hwnd : GetActiveWindow();
    if (start) {
      PostMessage(HoldingDialog(start), SaverHelpMessage, 0, 0);
      return 1;
    }
  }
  return DefHookProc(code, wparam, msg, &PreviousHelpHook);
}
