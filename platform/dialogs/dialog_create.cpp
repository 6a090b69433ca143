// Building a dialog: its template in dialog units mapped to pixels through the dialog font, the
// dialog window and its controls, and WM_INITDIALOG with its focus rule.
#include <algorithm>

#include "platform/dialogs/dialog_create.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/gdi.h"
#include "platform/gdi/rectangles.h"
#include "platform/user.h"
#include "platform/user/user_extras.h"

namespace dialog_manager {

namespace {

// MulDiv's rounding: half a unit away from zero.
INT Scale(INT value, INT numerator, INT denominator) {
  // Integer division truncates toward zero, so a negative product is negated, rounded and negated
  // back. With 7 * 9 / 4, 63 + 2 = 65 gives 16; for -63 the mirrored branch gives -16, where
  // adding half directly would give -15.
  const int product = value * numerator;
  const int half = denominator / 2;
  return static_cast<INT>(product >= 0 ? (product + half) / denominator
                                       : -((half - product) / denominator));
}

// Each edge is mapped on its own, so that rectangles that touch in dialog units touch in pixels.
RECT DialogUnitsToPixels(INT x, INT y, INT cx, INT cy, INT base_width, INT base_height) {
  // With a base width of 6, units 1 to 2 become pixels 2 to 3 and units 2 to 3 become pixels 3 to
  // 5: equal widths may differ by a pixel, but no gap or overlap appears.
  return MapUnits(Rect(x, y, x + cx, y + cy), base_width, base_height);
}

bool IsIconStatic(const DialogItemTemplate& item) {
  // The class has to match too, since the same low style bits mean a button type on a button.
  return std::string_view(item.class_name) == kStaticClass && (item.style & 0x0F) == SS_ICON;
}

// Moves `rect` (screen coordinates) to lie on the screen where it fits.
RECT KeepOnScreen(RECT rect) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // The outer max wins when the dialog is wider than the screen. On 640 pixels, a width of 200 at
  // 500 moves to 440; a width of 700 gives -60, then 0, so the left edge stays visible.
  const int x = std::max(0, std::min<int>(rect.left, GetSystemMetrics(SM_CXSCREEN) - width));
  const int y = std::max(0, std::min<int>(rect.top, GetSystemMetrics(SM_CYSCREEN) - height));
  return Rect(x, y, x + width, y + height);
}

WORD FirstDefaultButtonId(const DialogLayout& layout) {
  // The first match in template order wins; 0 tells the dialog record that no default is set.
  for (const ControlLayout& c : layout.controls) {
    if (c.class_name == kButtonClass && (c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      return static_cast<WORD>(c.id);
    }
  }
  return 0;
}

}  // namespace

BaseUnits DialogBaseUnits(HFONT font) {
  BaseUnits units;
  const HDC dc = GetDC(0);
  const HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC metrics{};
  if (GetTextMetrics(dc, &metrics)) {
    // At least 1, so that a degenerate font cannot collapse the layout to nothing. If the metrics
    // can't be read, the defaults of BaseUnits stand.
    units.width = std::max<INT>(metrics.tmAveCharWidth, 1);
    units.height = std::max<INT>(metrics.tmHeight, 1);
  }
  // The font must be out of the device context before it is released, as a font still selected
  // can't be deleted later.
  SelectObject(dc, previous);
  ReleaseDC(0, dc);
  return units;
}

DialogLayout LayoutFromTemplate(const DialogTemplate& dialog, HWND owner) {
  DialogLayout layout;
  layout.style = dialog.style;
  layout.ex_style = (dialog.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
  layout.caption = dialog.caption ? dialog.caption : "";
  if ((dialog.style & DS_SETFONT) && dialog.font_face) {
    // If no font can be made, the handle stays 0: the system font is measured instead and there is
    // nothing to delete.
    layout.font = CreatePointFont(dialog.font_face, dialog.font_points, FALSE);
    layout.owns_font = layout.font != 0;
  }
  const BaseUnits units = DialogBaseUnits(layout.font);
  layout.base_width = units.width;
  layout.base_height = units.height;

  // The template places the dialog relative to its owner's client area.
  RECT window = DialogUnitsToPixels(dialog.x, dialog.y, dialog.cx, dialog.cy, units.width,
                                    units.height);
  const INT client_width = static_cast<INT>(window.right - window.left);
  const INT client_height = static_cast<INT>(window.bottom - window.top);
  // Only the size of the adjusted frame is used: the template's size is the client area, while its
  // position is the outer corner of the window.
  RECT frame{0, 0, client_width, client_height};
  AdjustWindowRectEx(&frame, layout.style, FALSE, layout.ex_style);
  POINT origin{window.left, window.top};
  if (owner && IsWindow(owner)) ClientToScreen(owner, &origin);
  layout.window = KeepOnScreen(Rect(origin.x, origin.y, origin.x + frame.right - frame.left,
                                    origin.y + frame.bottom - frame.top));

  for (const DialogItemTemplate& item : dialog.items) {
    ControlLayout control;
    control.class_name = item.class_name;
    control.text = item.text ? item.text : "";
    control.id = item.id;
    control.style = item.style;
    control.rect = DialogUnitsToPixels(item.x, item.y, item.cx, item.cy, units.width,
                                       units.height);
    if (IsIconStatic(item)) {  // an icon control takes its icon's size
      control.rect.right = static_cast<INT>(control.rect.left + GetSystemMetrics(SM_CXICON));
      control.rect.bottom = static_cast<INT>(control.rect.top + GetSystemMetrics(SM_CYICON));
    }
    layout.controls.push_back(std::move(control));
  }
  return layout;
}

RECT MapUnits(const RECT& rect, INT base_width, INT base_height) {
  return RECT{Scale(rect.left, base_width, 4), Scale(rect.top, base_height, 8),
              Scale(rect.right, base_width, 4), Scale(rect.bottom, base_height, 8)};
}

HWND CreateDialogWindow(const DialogLayout& layout, HWND owner, HINSTANCE instance, DLGPROC proc,
                        bool show) {
  EnsureDialogClasses();
  DialogData prototype;
  prototype.proc = proc;
  prototype.font = layout.font;
  prototype.owns_font = layout.owns_font;
  prototype.base_width = layout.base_width;
  prototype.base_height = layout.base_height;
  prototype.default_id = FirstDefaultButtonId(layout);

  const RECT& w = layout.window;
  // WS_VISIBLE is held back so that the dialog isn't seen before its controls exist and
  // WM_INITDIALOG has run.
  const HWND dialog = CreateWindowEx(layout.ex_style, kDialogClass, layout.caption.c_str(),
                                     layout.style & ~WS_VISIBLE, w.left, w.top,
                                     static_cast<INT>(w.right - w.left),
                                     static_cast<INT>(w.bottom - w.top), owner, 0, instance,
                                     &prototype);
  if (!dialog) {
    // No window exists to take over the font, so it is freed here; the failure path below destroys
    // the dialog instead.
    if (layout.owns_font) DeleteObject(layout.font);
    return 0;
  }
  for (const ControlLayout& c : layout.controls) {
    const HWND control = CreateWindowEx(
        0, c.class_name.c_str(), c.text.c_str(), c.style | WS_CHILD, c.rect.left, c.rect.top,
        static_cast<INT>(c.rect.right - c.rect.left), static_cast<INT>(c.rect.bottom - c.rect.top),
        dialog, static_cast<HMENU>(c.id), instance, nullptr);
    // Looked up again for each control, because creating a window and sending messages run other
    // code that may destroy the dialog and its record.
    DialogData* data = FindDialog(dialog);
    if (!control || !data) {
      DestroyWindow(dialog);
      return 0;
    }
    data->controls.push_back(control);
    SendMessage(control, WM_SETFONT, layout.font, FALSE);
  }
  SendMessage(dialog, WM_SETFONT, layout.font, FALSE);

  // Passes the first tab stop as the proposed focus. A nonzero answer accepts the default focus;
  // zero means the dialog procedure has set the focus itself.
  const LRESULT answer = SendMessage(dialog, WM_INITDIALOG, GetNextDlgTabItem(dialog, 0, FALSE), 0);
  if (!IsWindow(dialog)) return 0;
  if (answer) {
    // Asked again rather than reused, since the handler may have disabled or hidden the control
    // proposed above.
    if (const HWND first = GetNextDlgTabItem(dialog, 0, FALSE)) FocusControl(dialog, first);
  }
  UpdateDefaultButtonLook(dialog);
  if (show && IsWindow(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
  return IsWindow(dialog) ? dialog : 0;
}

}  // namespace dialog_manager

void MapDialogRect(HWND dialog, RECT* rect) {
  const dialog_manager::DialogData* data = dialog_manager::FindDialog(dialog);
  // For a window without a dialog record the rectangle is left unchanged.
  if (!data || !rect) return;
  *rect = dialog_manager::MapUnits(*rect, data->base_width, data->base_height);
}
