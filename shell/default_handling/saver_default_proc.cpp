#include "shell/default_handling/saver_default_proc.h"

#include <cstdlib>

#include "common/shared_values.h"
#include "password/check_saver_password.h"
#include "platform/user.h"

WORD CursorTracked = 0;
POINT TrackedCursorPos{0, 0};
WORD ClosePending = 0;

namespace {

LRESULT ClosingCheck(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (ClosePending) return 0;
  ClosePending = 1;
  if (CheckSaverPassword(SaverWindow)) {
    // ClosePending stays set: input that arrives before the window is gone does nothing.
    PostMessage(window, WM_CLOSE, 0, 0);
  } else {
    ClosePending = 0;
    SetFocus(window);
    // After a refused movement the next one takes a new reference position.
    if (message == WM_MOUSEMOVE) CursorTracked = 0;
  }
  return DefWindowProc(window, message, wparam, lparam);
}

// The cursor position in the message is not used: it is always read from the system, and
// measured from the first position recorded, so small movements add up.
LRESULT MovementTest(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!CursorTracked) {
    GetCursorPos(&TrackedCursorPos);
    CursorTracked = 1;
    return DefWindowProc(window, message, wparam, lparam);
  }
  POINT now{};
  GetCursorPos(&now);
  const auto distance = static_cast<INT>(std::abs(now.x - TrackedCursorPos.x) +
                                         std::abs(now.y - TrackedCursorPos.y));
  if (distance > kMovementThreshold) return ClosingCheck(window, message, wparam, lparam);
  return DefWindowProc(window, message, wparam, lparam);
}

// Moves the cursor a pixel up and to the right, or up and to the left where it cannot go right
// and down (at the bottom right corner of the screen).
void NudgeCursor() {
  POINT pressed{};
  GetCursorPos(&pressed);
  const auto right = static_cast<INT>(pressed.x + 1);
  const auto up = static_cast<INT>(pressed.y - 1);
  const auto down = static_cast<INT>(pressed.y + 1);
  SetCursorPos(right, down);
  POINT moved{};
  GetCursorPos(&moved);
  if (moved.x != right && moved.y != down) {
    SetCursorPos(static_cast<INT>(pressed.x - 1), up);
  } else {
    SetCursorPos(right, up);
  }
}

}  // namespace

LRESULT SaverDefaultProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY:
      PostQuitMessage(0);
      break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
      if (wparam == 0) return MovementTest(window, message, wparam, lparam);
      break;
    case WM_SETCURSOR:
      SetCursor(0);
      break;
    case WM_NCACTIVATE:
      // Refusing to show the window as inactive keeps it active, unless a close is under way
      // (the password prompt must be able to take the activation).
      if (wparam == 0 && !ClosePending) return 0;
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return ClosingCheck(window, message, wparam, lparam);
    case WM_SYSCOMMAND:
      if (wparam == SC_SCREENSAVE || wparam == SC_CLOSE) return 0;
      break;
    case WM_MOUSEMOVE:
      return MovementTest(window, message, wparam, lparam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      NudgeCursor();
      return ClosingCheck(window, message, wparam, lparam);
    default:
      break;
  }
  return DefWindowProc(window, message, wparam, lparam);
}
