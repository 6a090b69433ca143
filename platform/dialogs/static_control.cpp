// The "STATIC" class: text (left-aligned, centred or right-aligned, broken into lines at line
// feeds and between words, '&' marking a mnemonic unless SS_NOPREFIX) and icons (SS_ICON, set
// with STM_SETICON).
#include "platform/dialogs/control_look.h"
#include "platform/dialogs/control_procs.h"
#include "platform/dialogs/window_data.h"
#include "platform/gdi.h"
#include "platform/user.h"

namespace dialog_manager {

namespace {

// Draws text or an icon from a small record per control, kept in `statics`. StaticProc makes and
// drops the record with the window, the font and icon messages change it, and Paint reads it
// together with the window's style and text. A font of 0 stands for the system font, and an icon
// of 0 draws nothing.
struct StaticData {
  HFONT font = 0;
  HICON icon = 0;
};

WindowData<StaticData> statics;

DWORD StyleOf(HWND control) { return static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)); }

UINT DrawTextFormat(DWORD style) {
  UINT format = DT_WORDBREAK;
  // The low four bits are one number, not flags: SS_ICON (3) would pass a bit test for both
  // SS_CENTER (1) and SS_RIGHT (2).
  switch (style & 0x0F) {
    case SS_CENTER: format |= DT_CENTER; break;
    case SS_RIGHT: format |= DT_RIGHT; break;
    default: format |= DT_LEFT; break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  return format;
}

void Paint(HWND control) {
  const StaticData* data = statics.Find(control);
  const ControlPaint paint(control);
  if (!data) return;
  RECT client = paint.client();
  // Clears what an earlier, longer text or another icon left behind; the text itself is drawn with
  // a transparent background.
  painter::FillSolidRect(paint.dc(), client, kDialogBackground);
  const DWORD style = StyleOf(control);
  if ((style & 0x0F) == SS_ICON) {
    if (data->icon) DrawIcon(paint.dc(), 0, 0, data->icon);
    return;
  }
  const HGDIOBJ previous =
      SelectObject(paint.dc(), data->font ? data->font : GetStockObject(SYSTEM_FONT));
  SetTextColor(paint.dc(), TextColourOf(control));
  SetBkMode(paint.dc(), TRANSPARENT);
  const std::string text = WindowTextOf(control);
  DrawText(paint.dc(), text.c_str(), -1, &client, DrawTextFormat(style));
  SelectObject(paint.dc(), previous);
}

}  // namespace

LRESULT StaticProc(HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
  statics.FollowLifetime(control, message);
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETFONT:
      SetControlFont(statics, control, wparam, lparam);
      return 0;
    case WM_GETFONT:
      return ControlFont(statics, control);
    case STM_SETICON: {
      StaticData* data = statics.Find(control);
      if (!data) return 0;
      // The old handle goes back to the caller; the control destroys neither the old icon nor the
      // new one.
      const HICON previous = data->icon;
      data->icon = static_cast<HICON>(wparam);
      Repaint(control);
      return previous;
    }
    case STM_GETICON: {
      const StaticData* data = statics.Find(control);
      return data ? data->icon : 0;
    }
    case WM_PAINT:
      Paint(control);
      return 0;
    case WM_ENABLE:
      Repaint(control);
      return 0;
    // Goes on to DefWindowProc, which stores the text that Paint later reads; returning here would
    // lose it.
    case WM_SETTEXT:
      Repaint(control);
      break;
    default:
      break;
  }
  return DefWindowProc(control, message, wparam, lparam);
}

}  // namespace dialog_manager
