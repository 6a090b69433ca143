// The keyboard interface of a dialog: Tab and Shift+Tab, the arrow keys within a group, Enter
// for the focused push button or the default button, Escape for Cancel, and mnemonics (with
// Alt, or alone while the focus is on a control that takes no characters).
#include "platform/dialogs/dialog_manager.h"
#include "platform/user.h"

namespace dialog_manager {

namespace {

bool IsWithin(HWND window, HWND dialog) {
  return window == dialog || (window && DialogOf(window) == dialog);
}

void SendCommand(HWND dialog, INT id, HWND control) {
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(control, BN_CLICKED));
}

void PressDefault(HWND dialog, HWND focus) {
  INT id = IDOK;
  if (focus && IsPushButton(focus)) {
    id = static_cast<INT>(GetDlgCtrlID(focus));
  } else {
    const auto answer = static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0));
    if (HIWORD(answer) == DC_HASDEFID) id = static_cast<INT>(LOWORD(answer));
  }
  const HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);  // a disabled default button makes Enter do nothing
    return;
  }
  SendCommand(dialog, id, button);
}

void PressCancel(HWND dialog) {
  const HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel && !IsWindowEnabled(cancel)) {
    MessageBeep(0);
    return;
  }
  SendCommand(dialog, IDCANCEL, cancel);
}

bool KeyDown(HWND dialog, WPARAM key) {
  HWND focus = GetFocus();
  if (!IsWithin(focus, dialog) || focus == dialog) focus = 0;
  const LRESULT code = DialogCodeOf(focus);
  if (code & DLGC_WANTALLKEYS) return false;
  switch (key) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      const BOOL backwards = GetKeyState(static_cast<INT>(VK_SHIFT)) < 0 ? TRUE : FALSE;
      FocusControl(dialog, GetNextDlgTabItem(dialog, focus, backwards));
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if ((code & DLGC_WANTARROWS) || !focus) return false;
      if (const HWND next = GetNextDlgGroupItem(dialog, focus, key == VK_LEFT || key == VK_UP);
          next && next != focus) {
        FocusControl(dialog, next);
      }
      return true;
    case VK_RETURN:
      PressDefault(dialog, focus);
      return true;
    case VK_ESCAPE:
      PressCancel(dialog);
      return true;
    default:
      return false;
  }
}

bool Mnemonic(HWND dialog, WPARAM character, bool with_alt) {
  if (character < 0x20 || character == 0x7F) return false;
  if (!with_alt) {
    const HWND focus = GetFocus();
    if (IsWithin(focus, dialog) && (DialogCodeOf(focus) & DLGC_WANTCHARS)) return false;
  }
  const HWND target = FindMnemonicControl(dialog, static_cast<char>(character));
  if (!target) return false;
  ActOnMnemonic(dialog, target);
  return true;
}

// An Alt+letter whose key press carried no character (some keyboards type none while Alt is
// held): the key's letter or digit stands for it.
WPARAM MnemonicOfBareSystemKey(const MSG& msg) {
  const auto character = (static_cast<DWORD>(msg.lParam) >> 16) & 0xFF;
  const bool letter_or_digit = (msg.wParam >= 'A' && msg.wParam <= 'Z') ||
                               (msg.wParam >= '0' && msg.wParam <= '9');
  return character == 0 && letter_or_digit ? msg.wParam : 0;
}

}  // namespace

}  // namespace dialog_manager

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  using namespace dialog_manager;
  if (!msg || !FindDialog(dialog) || !IsWithin(msg->hwnd, dialog)) return FALSE;
  bool handled = false;
  switch (msg->message) {
    case WM_KEYDOWN:
      handled = KeyDown(dialog, msg->wParam);
      break;
    case WM_CHAR:
      handled = Mnemonic(dialog, msg->wParam, false);
      break;
    case WM_SYSCHAR:
      handled = Mnemonic(dialog, msg->wParam, true);
      break;
    case WM_SYSKEYDOWN:
      if (const WPARAM letter = MnemonicOfBareSystemKey(*msg)) {
        handled = Mnemonic(dialog, letter, true);
      }
      break;
    default:
      break;
  }
  if (!handled) {
    TranslateMessage(msg);
    DispatchMessage(msg);
  }
  return TRUE;
}
