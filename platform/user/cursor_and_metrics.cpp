// The cursor (its shape, shown or hidden, and its position) and the system metrics.
#include "platform/diagnostics.h"
#include "platform/user.h"
#include "platform/user/window_state.h"

using namespace window_system;

HCURSOR SetCursor(HCURSOR cursor) {
  State& s = state();
  HCURSOR old = s.cursor_shape;
  s.cursor_shape = cursor;
  bool shown = cursor != 0;
  if (shown != s.cursor_shown) {
    s.cursor_shown = shown;
    screen().show_cursor(shown);
  }
  return old;
}

bool CursorShown() { return state().cursor_shown; }

// The system's cursors are their own identifiers; a module has no cursors of its own here.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (instance != 0 || !IS_INTRESOURCE(name)) return 0;
  WORD id = RESOURCE_ID(name);
  return (id >= IDC_ARROW_ID && id <= IDC_WAIT_ID) ? id : 0;
}

void GetCursorPos(POINT* point) {
  if (point) *point = CursorPosition();
}

void SetCursorPos(INT x, INT y) { SetCursorPosition(POINT{x, y}); }

INT GetSystemMetrics(INT index) {
  switch (index) {
    case SM_CXSCREEN: return static_cast<INT>(screen().width());
    case SM_CYSCREEN: return static_cast<INT>(screen().height());
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 4;
    case SM_CYCAPTION: return 20;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_PENWINDOWS: return static_cast<INT>(PenExtensionModule());
    default: return 0;
  }
}
