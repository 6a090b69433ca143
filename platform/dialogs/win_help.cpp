// WinHelp: the help program of this platform is a small window of its own, "Help", that shows
// the topic's text with a Close button. HELP_CONTEXT opens it (or shows the new topic in it) and
// answers TRUE; HELP_QUIT closes it. A topic the platform does not know is answered with a line
// saying so. The window has no owner, so it stays usable while a modal dialog runs.
#include <algorithm>
#include <string>

#include "platform/diagnostics.h"
#include "platform/dialogs/dialog_create.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/dialogs/help_topics.h"
#include "platform/gdi.h"
#include "platform/gdi/rectangles.h"
#include "platform/user.h"
#include "platform/user/user_extras.h"

namespace dialog_manager {

namespace {

constexpr INT kTextId = 100;
constexpr INT kClientWidth = 320;
constexpr INT kMargin = 10;
constexpr char kUnknownTopic[] = "No help is available for this topic.";

HWND help_window = 0;

BOOL HelpWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && wparam == IDCANCEL) {
    DestroyWindow(window);
    return TRUE;
  }
  if (message == WM_NCDESTROY && window == help_window) help_window = 0;
  return FALSE;
}

DialogLayout HelpLayout(const std::string& title, const std::string& text) {
  DialogLayout layout;
  layout.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  layout.caption = "Help - " + title;
  layout.font = CreatePointFont("MS Sans Serif", 8, FALSE);
  layout.owns_font = layout.font != 0;
  const BaseUnits units = DialogBaseUnits(layout.font);
  layout.base_width = units.width;
  layout.base_height = units.height;

  RECT text_rect{0, 0, static_cast<INT>(kClientWidth - 2 * kMargin), 0};
  const HDC dc = GetDC(0);
  const HGDIOBJ previous = SelectObject(dc, layout.font ? layout.font : GetStockObject(SYSTEM_FONT));
  DrawText(dc, text.c_str(), -1, &text_rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, previous);
  ReleaseDC(0, dc);

  const INT text_bottom = static_cast<INT>(kMargin + text_rect.bottom);
  const RECT button = MapUnits(RECT{0, 0, 40, 14}, units.width, units.height);
  const INT button_top = static_cast<INT>(text_bottom + kMargin);
  const INT client_height = static_cast<INT>(button_top + button.bottom + kMargin);
  layout.controls.push_back({kStaticClass, text, kTextId,
                             Rect(kMargin, kMargin, kClientWidth - kMargin, text_bottom),
                             WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX});
  layout.controls.push_back({kButtonClass, "Close", IDCANCEL,
                             Rect(kClientWidth - kMargin - button.right, button_top,
                                  kClientWidth - kMargin, button_top + button.bottom),
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON});

  RECT frame{0, 0, kClientWidth, client_height};
  AdjustWindowRectEx(&frame, layout.style, FALSE, 0);
  const auto width = static_cast<INT>(frame.right - frame.left);
  const auto height = static_cast<INT>(frame.bottom - frame.top);
  // At the screen's top right, beside the dialog that asked for it.
  const auto left = static_cast<INT>(std::max(0, GetSystemMetrics(SM_CXSCREEN) - width - kMargin));
  layout.window = Rect(left, kMargin, left + width, kMargin + height);
  return layout;
}

BOOL ShowTopic(LPCSTR file, DWORD context) {
  const HelpTopic* topic = FindHelpTopic(file, context);
  const std::string title = topic ? topic->title : "Help";
  const std::string text = topic ? topic->text : kUnknownTopic;
  if (help_window && IsWindow(help_window)) DestroyWindow(help_window);
  help_window = CreateDialogWindow(HelpLayout(title, text), 0, 0, HelpWindowProc, true);
  return help_window ? TRUE : FALSE;
}

}  // namespace

}  // namespace dialog_manager

BOOL WinHelp(HWND, LPCSTR help_file, UINT command, DWORD data) {
  using namespace dialog_manager;
  if (ConsumeFault(Fault::WinHelp)) return FALSE;
  switch (command) {
    case HELP_CONTEXT:
      return ShowTopic(help_file, data);
    case HELP_QUIT:
      if (help_window && IsWindow(help_window)) DestroyWindow(help_window);
      help_window = 0;
      return TRUE;
    default:
      return FALSE;
  }
}
