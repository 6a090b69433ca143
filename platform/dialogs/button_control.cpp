// The "BUTTON" class: push buttons (the default one with a heavier frame), automatic check
// boxes and group boxes. A button is pressed by the mouse (down and up over it) or by Space,
// and then tells its parent with WM_COMMAND BN_CLICKED; an automatic check box flips its mark
// first.
#include <string>

#include "platform/dialogs/control_look.h"
#include "platform/dialogs/control_procs.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/dialogs/window_data.h"
#include "platform/gdi/rectangles.h"
#include "platform/user.h"

namespace dialog_manager {

namespace {

struct ButtonData {
  HFONT font = 0;
  UINT check = 0;
  bool pressed = false;    // drawn pushed in
  bool focused = false;
  bool tracking = false;   // the left button went down over it and is held
  bool space_held = false;
};

WindowData<ButtonData> buttons;

constexpr INT kCheckBoxSize = 13;
constexpr INT kCheckBoxGap = 5;

DWORD KindOf(HWND button) {
  return static_cast<DWORD>(GetWindowLong(button, GWL_STYLE)) & BS_TYPEMASK;
}
bool IsCheckBox(DWORD kind) { return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX; }

// The focus rectangle around a caption drawn at (x, y).
RECT AroundText(INT x, INT y, painter::TextSize size, const RECT& limit) {
  RECT r{static_cast<INT>(x - 2), static_cast<INT>(y), static_cast<INT>(x + size.width + 2),
         static_cast<INT>(y + size.height)};
  r.left = std::max(r.left, limit.left);
  r.top = std::max(r.top, limit.top);
  r.right = std::min(r.right, limit.right);
  r.bottom = std::min(r.bottom, limit.bottom);
  return r;
}

void PaintPushButton(HWND button, const ButtonData& data, const ControlPaint& paint) {
  const std::string text = WindowTextOf(button);
  const RECT face = painter::DrawPushButton(paint.dc(), paint.client(), data.pressed,
                                            KindOf(button) == BS_DEFPUSHBUTTON);
  const painter::TextSize size = painter::MeasureText(data.font, text, true);
  const auto x = static_cast<INT>(face.left + (face.right - face.left - size.width) / 2);
  const auto y = static_cast<INT>(face.top + (face.bottom - face.top - size.height) / 2);
  painter::DrawTextLine(paint.dc(), x, y, text, data.font, TextColourOf(button), true, &face);
  if (data.focused) painter::DrawFocusRect(paint.dc(), AroundText(x, y, size, face));
}

void PaintCheckBox(HWND button, const ButtonData& data, const ControlPaint& paint) {
  const RECT& client = paint.client();
  painter::FillSolidRect(paint.dc(), client, kDialogBackground);
  const auto top = static_cast<INT>((client.bottom - kCheckBoxSize) / 2);
  const RECT box{0, top, kCheckBoxSize, static_cast<INT>(top + kCheckBoxSize)};
  const COLORREF ink = TextColourOf(button);
  painter::FrameSolidRect(paint.dc(), box, ink, data.pressed ? 2 : 1);
  if (data.check) {  // an X from corner to corner inside the frame
    painter::DrawLine(paint.dc(), Point(box.left + 1, box.top + 1),
                      Point(box.right - 1, box.bottom - 1), ink);
    painter::DrawLine(paint.dc(), Point(box.right - 2, box.top + 1),
                      Point(box.left, box.bottom - 1), ink);
  }
  const std::string text = WindowTextOf(button);
  const painter::TextSize size = painter::MeasureText(data.font, text, true);
  const auto x = static_cast<INT>(kCheckBoxSize + kCheckBoxGap);
  const auto y = static_cast<INT>((client.bottom - size.height) / 2);
  painter::DrawTextLine(paint.dc(), x, y, text, data.font, ink, true, &client);
  if (data.focused) painter::DrawFocusRect(paint.dc(), AroundText(x, y, size, client));
}

void PaintGroupBox(HWND button, const ButtonData& data, const ControlPaint& paint) {
  const RECT& client = paint.client();
  painter::FillSolidRect(paint.dc(), client, kDialogBackground);
  const std::string text = WindowTextOf(button);
  const painter::TextSize size = painter::MeasureText(data.font, text, true);
  const RECT frame{0, static_cast<INT>(size.height / 2), client.right, client.bottom};
  painter::FrameSolidRect(paint.dc(), frame, kDialogText, 1);
  if (!text.empty()) {
    constexpr INT kTextLeft = 8;
    painter::FillSolidRect(paint.dc(),
                           Rect(kTextLeft - 2, 0, kTextLeft + size.width + 2, size.height),
                           kDialogBackground);
    painter::DrawTextLine(paint.dc(), kTextLeft, 0, text, data.font, TextColourOf(button), true,
                          &client);
  }
}

void Paint(HWND button) {
  const ButtonData* data = buttons.Find(button);
  const ControlPaint paint(button);
  if (!data) return;
  const DWORD kind = KindOf(button);
  if (kind == BS_GROUPBOX) {
    PaintGroupBox(button, *data, paint);
  } else if (IsCheckBox(kind)) {
    PaintCheckBox(button, *data, paint);
  } else {
    PaintPushButton(button, *data, paint);
  }
}

void SetPressed(HWND button, bool pressed) {
  ButtonData* data = buttons.Find(button);
  if (!data || data->pressed == pressed) return;
  data->pressed = pressed;
  Repaint(button);
}

void Click(HWND button) {
  ButtonData* data = buttons.Find(button);
  if (!data) return;
  if (KindOf(button) == BS_AUTOCHECKBOX) {
    data->check = data->check ? 0 : 1;
    Repaint(button);
  }
  NotifyParent(button, BN_CLICKED);
}

bool Inside(HWND button, LPARAM point) {
  RECT client;
  GetClientRect(button, &client);
  const auto x = static_cast<INT>(static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(point))));
  const auto y = static_cast<INT>(static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(point))));
  return RectContains(client, POINT{x, y});
}

LRESULT DialogCode(HWND button) {
  switch (KindOf(button)) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

// The message handlers; ButtonProc dispatches to them.

void OnSetFocus(HWND button) {
  if (ButtonData* data = buttons.Find(button)) data->focused = true;
  Repaint(button);
  NoteControlFocus(button);
}

// Losing the focus while Space holds the button down lets it up without a click.
void OnKillFocus(HWND button) {
  if (ButtonData* data = buttons.Find(button)) {
    data->focused = false;
    if (data->space_held) {
      data->space_held = false;
      data->pressed = false;
    }
  }
  Repaint(button);
}

// The left button goes down: the button takes the focus and the mouse, and shows pushed in.
void OnButtonDown(HWND button) {
  SetFocus(button);
  SetCapture(button);
  if (ButtonData* data = buttons.Find(button)) data->tracking = true;
  SetPressed(button, true);
}

// While the left button is held, the button shows pushed in only with the mouse over it.
void OnMouseMove(HWND button, LPARAM point) {
  if (const ButtonData* data = buttons.Find(button); data && data->tracking) {
    SetPressed(button, Inside(button, point));
  }
}

// The left button comes up: a click when it comes up over the button.
void OnButtonUp(HWND button) {
  ButtonData* data = buttons.Find(button);
  if (!data || !data->tracking) return;
  data->tracking = false;
  ReleaseCapture();
  const bool was_pressed = data->pressed;
  SetPressed(button, false);
  if (was_pressed) Click(button);
}

void OnKeyDown(HWND button, WPARAM key) {
  if (key != VK_SPACE) return;
  if (ButtonData* data = buttons.Find(button)) data->space_held = true;
  SetPressed(button, true);
}

// Space let go after it went down on this button clicks it.
void OnKeyUp(HWND button, WPARAM key) {
  if (key != VK_SPACE) return;
  ButtonData* data = buttons.Find(button);
  if (!data || !data->space_held) return;
  data->space_held = false;
  SetPressed(button, false);
  Click(button);
}

LRESULT OnGetCheck(HWND button) {
  const ButtonData* data = buttons.Find(button);
  return data ? data->check : 0;
}

// Only check boxes keep a check state.
void OnSetCheck(HWND button, WPARAM check) {
  if (ButtonData* data = buttons.Find(button); data && IsCheckBox(KindOf(button))) {
    data->check = check;
    Repaint(button);
  }
}

LRESULT OnGetState(HWND button) {
  const ButtonData* data = buttons.Find(button);
  if (!data) return 0;
  return static_cast<LRESULT>(data->check | (data->pressed ? BST_PUSHED : 0u) |
                              (data->focused ? BST_FOCUS : 0u));
}

// A new type, keeping the style's other bits.
void OnSetStyle(HWND button, WPARAM type, bool redraw) {
  const auto style = static_cast<DWORD>(GetWindowLong(button, GWL_STYLE));
  SetWindowLong(button, GWL_STYLE,
                static_cast<LONG>((style & ~BS_TYPEMASK) | (type & BS_TYPEMASK)));
  if (redraw) Repaint(button);
}

}  // namespace

LRESULT ButtonProc(HWND button, UINT message, WPARAM wparam, LPARAM lparam) {
  // A group box is only a frame with a caption: it takes no clicks and no keys.
  const bool group_box = KindOf(button) == BS_GROUPBOX;
  buttons.FollowLifetime(button, message);
  switch (message) {
    case WM_GETDLGCODE: return DialogCode(button);
    case WM_SETFONT: SetControlFont(buttons, button, wparam, lparam); return 0;
    case WM_GETFONT: return ControlFont(buttons, button);
    case WM_PAINT: Paint(button); return 0;
    case WM_SETFOCUS: OnSetFocus(button); return 0;
    case WM_KILLFOCUS: OnKillFocus(button); return 0;
    case WM_ENABLE: Repaint(button); return 0;
    case WM_SETTEXT: Repaint(button); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!group_box) OnButtonDown(button);
      return 0;
    case WM_MOUSEMOVE: OnMouseMove(button, lparam); return 0;
    case WM_LBUTTONUP: OnButtonUp(button); return 0;
    case WM_KEYDOWN:
      if (!group_box) OnKeyDown(button, wparam);
      return 0;
    case WM_KEYUP: OnKeyUp(button, wparam); return 0;
    case kButtonClick:
      if (!group_box) Click(button);
      return 0;
    case BM_GETCHECK: return OnGetCheck(button);
    case BM_SETCHECK: OnSetCheck(button, wparam); return 0;
    case BM_GETSTATE: return OnGetState(button);
    case BM_SETSTATE: SetPressed(button, wparam != 0); return 0;
    case BM_SETSTYLE: OnSetStyle(button, wparam, lparam != 0); return 0;
    default: break;
  }
  return DefWindowProc(button, message, wparam, lparam);
}

}  // namespace dialog_manager
