// The system menu's popup and its loop. The popup never takes the activation or the focus: the
// loop reads the keyboard itself and holds the mouse capture while the menu is open. Each
// message of the loop is offered to the message-filter hook with MSGF_MENU first.
#include <algorithm>
#include <string>

#include "platform/dialogs/control_look.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/dialogs/mnemonic.h"
#include "platform/dialogs/system_menu.h"
#include "platform/dialogs/window_data.h"
#include "platform/gdi.h"
#include "platform/gdi/rectangles.h"
#include "platform/user.h"
#include "platform/user/user_extras.h"

namespace dialog_manager {

namespace {

// Shows the items in a small window and runs a message loop of its own until one is chosen or the
// menu closes. OpenSystemMenu copies the items, sizes and creates the popup, and feeds key,
// character and mouse messages to OnKey, OnCharacter and OnMouse, which move the highlight or fill
// in an Outcome. Paint draws from the popup's record in `popups`, where a highlight of -1 means no
// item. The choice is posted to the window after the popup is destroyed.
struct PopupData {
  std::vector<MenuItem> items;
  int highlight = -1;
};

WindowData<PopupData> popups;

constexpr HFONT kMenuFont = 0;    // the system font
constexpr INT kItemPadding = 2;   // above and below an item's text
constexpr INT kTextLeft = 12;
constexpr INT kKeyGap = 24;       // between an item's name and its key name
constexpr INT kSeparatorHeight = 8;

// MenuSize, ItemAt and Paint all stack their rows by this height; a different sum in one of them
// would make clicks hit the wrong item.
INT ItemHeight(const MenuItem& item) {
  return item.command == 0
             ? kSeparatorHeight
             : static_cast<INT>(painter::FontLineHeight(kMenuFont) + 2 * kItemPadding);
}

std::string NameOf(const MenuItem& item) { return item.text.substr(0, item.text.find('\t')); }

std::string KeyOf(const MenuItem& item) {
  const std::size_t tab = item.text.find('\t');
  return tab == std::string::npos ? std::string() : item.text.substr(tab + 1);
}

// Asked when the menu ends, not while moving: a disabled item can be highlighted and chosen, which
// closes the menu without a command. Paint greys MF_GRAYED items but not those with MF_DISABLED
// alone.
bool IsEnabled(const MenuItem& item) {
  return item.command != 0 && (item.state & (MF_GRAYED | MF_DISABLED)) == 0;
}

// The popup's client size for its items.
POINT MenuSize(const std::vector<MenuItem>& items) {
  INT names = 0;
  INT keys = 0;
  INT height = 0;
  for (const MenuItem& item : items) {
    names = std::max(names, painter::MeasureText(kMenuFont, NameOf(item), true).width);
    keys = std::max(keys, painter::MeasureText(kMenuFont, KeyOf(item), false).width);
    height = static_cast<INT>(height + ItemHeight(item));
  }
  // With names 80 and key names 40 wide this is 12 + 80 + 24 + 40 + 12 = 168; without key names
  // the gap goes too, leaving 104.
  return Point(kTextLeft + names + (keys ? kKeyGap + keys : 0) + kTextLeft, height);
}

// The item under client point `y`, or -1.
int ItemAt(const std::vector<MenuItem>& items, int y) {
  int top = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int bottom = top + ItemHeight(items[i]);
    // Rows are half-open: if the first is 20 high, y = 20 belongs to the second. A separator
    // counts as no item.
    if (y >= top && y < bottom) return items[i].command ? static_cast<int>(i) : -1;
    top = bottom;
  }
  return -1;
}

void Paint(HWND popup) {
  const PopupData* data = popups.Find(popup);
  const ControlPaint paint(popup);
  if (!data) return;
  const HDC dc = paint.dc();
  const RECT& client = paint.client();
  painter::FillSolidRect(dc, client, painter::kWhite);
  INT top = 0;
  for (std::size_t i = 0; i < data->items.size(); ++i) {
    const MenuItem& item = data->items[i];
    const RECT row{0, top, client.right, static_cast<INT>(top + ItemHeight(item))};
    top = row.bottom;
    if (item.command == 0) {
      const auto middle = static_cast<INT>((row.top + row.bottom) / 2);
      painter::FillSolidRect(dc, Rect(0, middle, client.right, middle + 1),
                             painter::kBlack);
      continue;
    }
    const bool lit = static_cast<int>(i) == data->highlight;
    if (lit) painter::FillSolidRect(dc, row, painter::kHighlight);
    // Grey wins over the highlight colour, so a greyed item still looks greyed on the highlight
    // bar.
    const COLORREF ink = (item.state & MF_GRAYED)  ? kDisabledText
                         : lit                     ? painter::kHighlightText
                                                   : painter::kBlack;
    const auto text_top = static_cast<INT>(row.top + kItemPadding);
    painter::DrawTextLine(dc, kTextLeft, text_top, NameOf(item), kMenuFont, ink, true, &row);
    const std::string key = KeyOf(item);
    const INT key_width = painter::MeasureText(kMenuFont, key, false).width;
    painter::DrawTextLine(dc, static_cast<INT>(client.right - kTextLeft - key_width), text_top,
                          key, kMenuFont, ink, false, &row);
  }
}

void Highlight(HWND popup, int index) {
  PopupData* data = popups.Find(popup);
  if (!data || data->highlight == index) return;
  data->highlight = index;
  Repaint(popup);
}

// The next item with a command after `from`, going down or up, cycling.
int Step(const std::vector<MenuItem>& items, int from, bool down) {
  const int count = static_cast<int>(items.size());
  for (int step = 1; step <= count; ++step) {
    // Adding `count` lifts negative remainders: up from 0 of 5 items gives -1 % 5 = -1, then 4.
    // Going down from -1, the first try is item 0. An empty list never enters the loop, so there
    // is no division by 0.
    const int i = ((from + (down ? step : -step)) % count + count) % count;
    if (items[static_cast<std::size_t>(i)].command != 0) return i;
  }
  return from;
}

// What the loop decided.
struct Outcome {
  bool closed = false;
  int chosen = -1;
};

void OnKey(HWND popup, const MSG& msg, Outcome& outcome) {
  const PopupData* data = popups.Find(popup);
  if (!data) return;
  switch (msg.wParam) {
    case VK_UP:
    case VK_DOWN:
      Highlight(popup, Step(data->items, data->highlight, msg.wParam == VK_DOWN));
      break;
    case VK_RETURN:
      // With nothing highlighted this sets `chosen` to -1, and the menu closes without a command.
      outcome = Outcome{true, data->highlight};
      break;
    case VK_ESCAPE:
    case VK_MENU:
      outcome.closed = true;
      break;
    default:
      break;
  }
}

void OnCharacter(HWND popup, const MSG& msg, Outcome& outcome) {
  const PopupData* data = popups.Find(popup);
  // Enter and Escape also arrive as characters (13 and 27) after their key-down, which OnKey has
  // already handled.
  if (!data || msg.wParam < 0x20) return;
  for (std::size_t i = 0; i < data->items.size(); ++i) {
    const MenuItem& item = data->items[i];
    if (item.command && SameMnemonic(MnemonicOf(item.text), static_cast<char>(msg.wParam))) {
      outcome = Outcome{true, static_cast<int>(i)};
      return;
    }
  }
}

void OnMouse(HWND popup, const MSG& msg, Outcome& outcome) {
  const PopupData* data = popups.Find(popup);
  if (!data) return;
  RECT client;
  GetClientRect(popup, &client);
  // Signed, because the capture also reports points left of or above the popup: 0xFFFB is -5, not
  // 65531.
  const auto x = static_cast<INT>(static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(msg.lParam))));
  const auto y = static_cast<INT>(static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(msg.lParam))));
  // The coordinates are relative to msg.hwnd, so those of another window say nothing about the
  // popup's rows.
  const bool inside = msg.hwnd == popup && x >= 0 && x < client.right && y >= 0 && y < client.bottom;
  const int item = inside ? ItemAt(data->items, y) : -1;
  switch (msg.message) {
    case WM_MOUSEMOVE:
      if (item >= 0) Highlight(popup, item);
      break;
    case WM_LBUTTONUP:
      // The release chooses, not the press; a release outside the popup or on a separator leaves
      // the menu open.
      if (item >= 0) outcome = Outcome{true, item};
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      if (!inside) outcome.closed = true;
      break;
    default:
      break;
  }
}

// The popup's top-left corner: just below the caption, at the frame's inner edge.
POINT PopupOrigin(HWND window) {
  RECT frame;
  GetWindowRect(window, &frame);
  POINT client{0, 0};
  ClientToScreen(window, &client);
  return Point(frame.left + GetSystemMetrics(SM_CXDLGFRAME), client.y);
}

}  // namespace

LRESULT MenuPopupProc(HWND popup, UINT message, WPARAM wparam, LPARAM lparam) {
  popups.FollowLifetime(popup, message);
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_PAINT:
      Paint(popup);
      return 0;
    default:
      break;
  }
  return DefWindowProc(popup, message, wparam, lparam);
}

void OpenSystemMenu(HWND window, WPARAM command, LPARAM lparam) {
  // Windows uses the low four bits of a system command internally, hence the mask. For SC_KEYMENU
  // `lparam` is the character typed with Alt, and only the space opens this menu.
  if ((command & 0xFFF0) == SC_KEYMENU && lparam != ' ') return;
  if (!IsWindow(window) || !(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & WS_SYSMENU)) {
    return;
  }
  // A copy, so that `outcome.chosen` still indexes the items shown even if the window's menu
  // changes meanwhile.
  const std::vector<MenuItem> items = SystemMenuItems(window);
  const POINT origin = PopupOrigin(window);
  const POINT size = MenuSize(items);
  RECT frame{0, 0, size.x, size.y};
  AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, 0);
  const HWND popup = CreateWindowEx(0, kMenuPopupClass, "", WS_POPUP | WS_BORDER, origin.x,
                                    origin.y, static_cast<INT>(frame.right - frame.left),
                                    static_cast<INT>(frame.bottom - frame.top), window, 0,
                                    static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE)),
                                    nullptr);
  if (!popup) return;
  // The record is filled before the window is shown, so that the first painting already has items
  // and a highlight.
  if (PopupData* data = popups.Find(popup)) {
    data->items = items;
    data->highlight = Step(items, -1, true);
  }
  ShowWindow(popup, SW_SHOWNA);
  const HWND previous_capture = SetCapture(popup);

  Outcome outcome;
  MSG msg{};
  bool quit = false;
  // A dispatched message or the filter hook may destroy either window, so both are tested again
  // before the next wait.
  while (!outcome.closed && IsWindow(popup) && IsWindow(window)) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      quit = true;
      break;
    }
    if (CallMsgFilter(&msg, MSGF_MENU)) continue;
    // The key and mouse messages named here are consumed without DispatchMessage, so the window
    // with the focus sees none of those keys. Other messages are dispatched, which keeps painting
    // and timers going while the menu is open.
    switch (msg.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        TranslateMessage(&msg);  // the character names an item
        OnKey(popup, msg, outcome);
        break;
      case WM_CHAR:
      case WM_SYSCHAR:
        OnCharacter(popup, msg, outcome);
        break;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        break;
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONDOWN:
      case WM_NCLBUTTONDOWN:
        OnMouse(popup, msg, outcome);
        break;
      default:
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        break;
    }
  }
  ReleaseCapture();
  if (previous_capture && IsWindow(previous_capture)) SetCapture(previous_capture);
  if (IsWindow(popup)) DestroyWindow(popup);
  if (quit) {
    // The loop took WM_QUIT from the queue; posting it again with the same exit code, still held
    // in `msg`, lets the outer loops end too.
    PostQuitMessage(static_cast<INT>(msg.wParam));
    return;
  }
  if (outcome.chosen >= 0 && static_cast<std::size_t>(outcome.chosen) < items.size() &&
      IsEnabled(items[static_cast<std::size_t>(outcome.chosen)]) && IsWindow(window)) {
    // Posted rather than sent, so the handler runs from a later message loop and not inside this
    // call.
    PostMessage(window, WM_SYSCOMMAND, items[static_cast<std::size_t>(outcome.chosen)].command, 0);
  }
}

}  // namespace dialog_manager
