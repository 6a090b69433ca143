// The default handling of window messages that the module and the dialog manager rely on.
#include "platform/gdi.h"
#include "platform/user.h"
#include "platform/user/non_client.h"
#include "platform/user/user_extras.h"
#include "platform/user/window_state.h"

using namespace window_system;

namespace {

// Bit 29 of a key message's long parameter, which Key in input.cpp sets while Alt is held; F10
// pressed alone arrives as WM_SYSKEYDOWN without it.
constexpr DWORD kAltContext = 1u << 29;

// Keys reach the window with the focus, often a child, while closing and the menu belong to its
// top-level window, so the command is sent up there.
void SystemCommandToTopLevel(HWND window, WPARAM command, LPARAM lparam) {
  if (HWND top = TopLevelOf(window)) SendMessage(top, WM_SYSCOMMAND, command, lparam);
}

LRESULT SystemCommand(HWND window, WPARAM command, LPARAM lparam) {
  // The low four bits of a system command are not part of its identity, so they are masked off:
  // 0xF063 is still handled as SC_CLOSE (0xF060).
  switch (command & 0xFFF0) {
    case SC_CLOSE:
      SendMessage(window, WM_CLOSE, 0, 0);
      break;
    case SC_KEYMENU:
    case SC_MOUSEMENU:
      if (SystemMenuHandler handler = state().system_menu_handler) handler(window, command, lparam);
      break;
    default:  // moving, sizing, the task list and the rest have no part to play here
      break;
  }
  return 0;
}

// Ancestors are asked first: a nonzero answer from the parent means it has set the cursor, and the
// child must not replace it. The low word of lparam is the hit code; HTERROR, sent for a disabled
// window, leaves the shape as it is.
LRESULT SetCursorDefault(Window& w, WPARAM wparam, LPARAM lparam) {
  if (!IsTopLevel(w) && find(w.parent)) {
    if (SendMessage(w.parent, WM_SETCURSOR, wparam, lparam) != 0) return TRUE;
  }
  auto hit = static_cast<INT>(LOWORD(static_cast<DWORD>(lparam)));
  if (hit == HTCLIENT) {
    SetCursor(w.window_class ? w.window_class->wc.hCursor : 0);
    return TRUE;
  }
  if (hit != HTERROR) SetCursor(IDC_ARROW_ID);
  return FALSE;
}

}  // namespace

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Window* w = find(window);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSCOMMAND:
      return SystemCommand(window, wparam, lparam);
    case WM_SYSKEYDOWN:
      // The Alt bit is tested as well as the key, so F4 counts only with Alt held.
      if (wparam == VK_F4 && (static_cast<DWORD>(lparam) & kAltContext)) {
        SystemCommandToTopLevel(window, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSKEYUP:
      // Alt or F10 pressed and released with no key between opens the menu.
      if ((wparam == VK_MENU || wparam == VK_F10) && state().last_key_down == wparam) {
        SystemCommandToTopLevel(window, SC_KEYMENU, 0);
      }
      return 0;
    case WM_SYSCHAR:
      if (static_cast<DWORD>(lparam) & kAltContext) {
        SystemCommandToTopLevel(window, SC_KEYMENU, static_cast<LPARAM>(wparam));
      }
      return 0;
    case WM_SETCURSOR:
      return SetCursorDefault(*w, wparam, lparam);
    case WM_MOUSEACTIVATE:
      if (!IsTopLevel(*w) && find(w->parent)) {
        if (LRESULT parent_answer = SendMessage(w->parent, WM_MOUSEACTIVATE, wparam, lparam)) {
          return parent_answer;
        }
      }
      return MA_ACTIVATE;
    case WM_NCHITTEST: {
      // The halves are widened through a signed 16-bit type, so a point left of or above the
      // screen keeps its sign: 0xFFF6 becomes -10, not 65526.
      POINT p{static_cast<INT>(static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lparam)))),
              static_cast<INT>(static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lparam))))};
      return HitTest(*w, p);
    }
    case WM_NCLBUTTONDOWN:
      if (wparam == static_cast<WPARAM>(HTSYSMENU)) {
        SendMessage(window, WM_SYSCOMMAND, SC_MOUSEMENU, lparam);
      }
      return 0;
    case WM_NCLBUTTONDBLCLK:
      if (wparam == static_cast<WPARAM>(HTSYSMENU)) {
        SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, lparam);
      }
      return 0;
    case WM_NCACTIVATE:
      // The flag is stored before the frame is painted, so that PaintFrame can draw the caption in
      // its new state.
      w->caption_active = wparam != 0;
      PaintFrame(window);
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) SetFocus(window);
      return 0;
    case WM_NCPAINT:
      PaintFrame(window);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // An empty BeginPaint and EndPaint pair still matters: WM_PAINT is made from the window's
      // pending state, and would be retrieved again and again if nothing cleared it.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = w->window_class ? w->window_class->wc.hbrBackground : 0;
      // Without a class brush nothing is erased, and the 0 tells the sender so.
      if (brush == 0) return 0;
      RECT client = ClientRectOf(*w);
      FillRect(static_cast<HDC>(wparam), &client, brush);
      return 1;
    }
    case WM_SETTEXT:
      PaintFrame(window);
      return TRUE;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    default:
      return 0;
  }
}
