// MessageBox: a modal dialog of the platform's own, built to fit its text and run through the
// same modal loop (and message-filter hook) as the module's dialogs. The text is shown as it
// is ('&' included), broken at line feeds and between words; the box is centred on the screen,
// with the icon the style asks for at its left and its buttons centred at the bottom.
#include <algorithm>
#include <string>

#include "platform/dialogs/dialog_create.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/gdi.h"
#include "platform/gdi/rectangles.h"
#include "platform/user.h"
#include "platform/user/user_extras.h"

namespace dialog_manager {

namespace {

// Works from the inside out: LayoutOf measures the text, places icon, text and buttons around it
// in pixels, then adds the window frame and centres the result. MessageBox hands that layout to
// CreateDialogWindow, gives the icon control its picture and runs the modal loop, which
// MessageBoxProc ends through EndDialog with the id of the pressed button. LayoutOf and MessageBox
// both ask IconOf, so the icon control exists exactly when a picture is sent to it.
constexpr INT kMargin = 16;
constexpr INT kButtonGap = 16;
constexpr WORD kTextId = 0xFFFF;  // GetDlgItem(box, -1) gives the text
constexpr INT kIconId = 20;
constexpr UINT kButtonsMask = 0x000F;
constexpr UINT kIconMask = 0x00F0;

struct MessageBoxButton {
  INT id;
  LPCSTR text;
};

// The buttons stand left to right in this order, and LayoutOf makes the first one the default.
// Button styles other than MB_OKCANCEL give a single OK.
std::vector<MessageBoxButton> ButtonsOf(UINT style) {
  if ((style & kButtonsMask) == MB_OKCANCEL) return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
  return {{IDOK, "OK"}};
}

// The icon styles are values of one field, not separate flags: MB_ICONEXCLAMATION (0x30) holds the
// bits of both MB_ICONHAND (0x10) and MB_ICONQUESTION (0x20), so the masked value is compared
// whole. Null means no icon.
LPCSTR IconOf(UINT style) {
  switch (style & kIconMask) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

// The size the text takes, broken to lines no wider than `width`.
RECT MeasureBoxText(const std::string& text, INT width) {
  RECT rect{0, 0, width, 0};
  const HDC dc = GetDC(0);
  const HGDIOBJ previous = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  // DT_CALCRECT draws nothing and writes the size into `rect`. Font and flags have to agree with
  // how the static control draws the text, or its lines would break elsewhere and no longer fit.
  DrawText(dc, text.c_str(), -1, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, previous);
  ReleaseDC(0, dc);
  return rect;
}

BOOL MessageBoxProc(HWND box, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  // Escape and Close answer Cancel, or OK when the box has no Cancel button.
  INT answer = static_cast<INT>(wparam);
  if (answer == IDCANCEL && !GetDlgItem(box, IDCANCEL)) answer = IDOK;
  EndDialog(box, answer);
  return TRUE;
}

DialogLayout LayoutOf(const std::string& text, const std::string& caption, UINT style) {
  DialogLayout layout;
  layout.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  layout.ex_style = WS_EX_DLGMODALFRAME;
  layout.caption = caption;
  const BaseUnits units = DialogBaseUnits(0);
  layout.base_width = units.width;
  layout.base_height = units.height;

  const bool has_icon = IconOf(style) != nullptr;
  const INT icon_size = static_cast<INT>(GetSystemMetrics(SM_CXICON));
  const INT text_left = static_cast<INT>(kMargin + (has_icon ? icon_size + kMargin : 0));
  // The client area may take up to five eighths of the screen: at 640 pixels with a 32-pixel icon,
  // text_left is 64 and the text gets 400 - 64 - 16 = 320. The floor of 160 keeps a very small
  // screen from giving a tiny or negative width.
  const INT widest = static_cast<INT>(std::max(160, GetSystemMetrics(SM_CXSCREEN) * 5 / 8 -
                                                        text_left - kMargin));
  const RECT measured = MeasureBoxText(text, widest);
  const INT text_height = static_cast<INT>(measured.bottom - measured.top);
  const INT body_height = std::max<INT>(text_height, has_icon ? icon_size : 0);
  // Centres the text against a taller icon: one 16-pixel line beside a 32-pixel icon starts at 16
  // + 8 = 24.
  const INT text_top = static_cast<INT>(kMargin + (body_height - text_height) / 2);

  const RECT button_units = MapUnits(RECT{0, 0, 40, 14}, units.width, units.height);
  const std::vector<MessageBoxButton> buttons = ButtonsOf(style);
  const auto count = static_cast<INT>(buttons.size());
  const INT buttons_width = static_cast<INT>(count * button_units.right + (count - 1) * kButtonGap);
  // The buttons can be wider than the text: two of 80 pixels take 2 * 80 + 16 = 176, so the client
  // area is then at least 208 wide however short the text is.
  const INT client_width = std::max<INT>(static_cast<INT>(text_left + measured.right + kMargin),
                                         static_cast<INT>(buttons_width + 2 * kMargin));
  const INT buttons_top = static_cast<INT>(kMargin + body_height + kMargin);
  const INT client_height = static_cast<INT>(buttons_top + button_units.bottom + kMargin * 3 / 4);

  if (has_icon) {
    layout.controls.push_back({kStaticClass, "", kIconId,
                               Rect(kMargin, kMargin + (body_height - icon_size) / 2,
                                    kMargin + icon_size,
                                    kMargin + (body_height - icon_size) / 2 + icon_size),
                               WS_CHILD | WS_VISIBLE | SS_ICON});
  }
  layout.controls.push_back({kStaticClass, text, static_cast<INT>(static_cast<std::int16_t>(kTextId)),
                             Rect(text_left, text_top, text_left + measured.right,
                                  text_top + text_height),
                             WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | WS_GROUP});
  INT x = static_cast<INT>((client_width - buttons_width) / 2);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // WS_GROUP on the first button starts a new group, so the arrow keys move among the buttons
    // and not to the text.
    const DWORD kind = i == 0 ? BS_DEFPUSHBUTTON | WS_GROUP : BS_PUSHBUTTON;
    layout.controls.push_back({kButtonClass, buttons[i].text, buttons[i].id,
                               Rect(x, buttons_top, x + button_units.right,
                                    buttons_top + button_units.bottom),
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind});
    x = static_cast<INT>(x + button_units.right + kButtonGap);
  }

  RECT frame{0, 0, client_width, client_height};
  // The frame grows outwards from the client area, so left and top can turn negative and the size
  // has to be taken as a difference.
  AdjustWindowRectEx(&frame, layout.style, FALSE, layout.ex_style);
  const auto width = static_cast<INT>(frame.right - frame.left);
  const auto height = static_cast<INT>(frame.bottom - frame.top);
  // A box larger than the screen starts at 0, which keeps its caption in view.
  const auto left = static_cast<INT>(std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2));
  const auto top = static_cast<INT>(std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2));
  layout.window = Rect(left, top, left + width, top + height);
  return layout;
}

}  // namespace

}  // namespace dialog_manager

INT MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  using namespace dialog_manager;
  const DialogLayout layout = LayoutOf(text ? text : "", caption ? caption : "Error", style);
  const HINSTANCE instance = owner ? GetWindowWord(owner, GWW_HINSTANCE) : HINSTANCE{0};
  const HWND box = CreateDialogWindow(layout, owner, instance, MessageBoxProc, true);
  if (!box) return 0;
  if (LPCSTR icon = IconOf(style)) {
    SendDlgItemMessage(box, kIconId, STM_SETICON, LoadIcon(0, icon), 0);
  }
  return RunModalLoop(box, owner);
}
