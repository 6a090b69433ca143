/*
 * Records what windows of class "logged" receive in one log shared by the whole process, then lets
 * a test's stored answer or DefWindowProc give the result. RegisterLoggedClass has to come first:
 * it empties the log and registers the class that CreateLoggedPopup names. After that a test
 * drives its windows and asks the log what arrived and in which order.
 */
#include "tests/support/message_log.h"

#include <algorithm>

#include "platform/user.h"

namespace {

LRESULT LoggedProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  MessageLog& log = Log();
  // Logged before the answer runs, so messages sent from inside a handler stand after the one that
  // caused them.
  log.messages.push_back({window, message, wparam, lparam});
  // The window's own answer is looked up before the one stored under 0, so the specific one wins
  // when both are set.
  for (HWND key : {window, HWND{0}}) {
    auto it = log.answers.find({key, message});
    if (it != log.answers.end()) return it->second(window, wparam, lparam);
  }
  return DefWindowProc(window, message, wparam, lparam);
}

}  // namespace

std::vector<UINT> MessageLog::sequence(HWND window, const std::vector<UINT>& of_interest) const {
  std::vector<UINT> out;
  for (const LoggedMessage& m : messages) {
    if (window != 0 && m.window != window) continue;
    if (!of_interest.empty() &&
        std::find(of_interest.begin(), of_interest.end(), m.message) == of_interest.end()) {
      continue;
    }
    out.push_back(m.message);
  }
  return out;
}

std::size_t MessageLog::count(HWND window, UINT message) const {
  return static_cast<std::size_t>(std::count_if(
      messages.begin(), messages.end(),
      [&](const LoggedMessage& m) { return m.window == window && m.message == message; }));
}

MessageLog& Log() {
  static MessageLog log;
  return log;
}

ATOM RegisterLoggedClass(UINT class_style, HBRUSH brush) {
  Log() = MessageLog{};
  WNDCLASS wc{};
  wc.style = class_style;
  wc.lpfnWndProc = LoggedProc;
  wc.hbrBackground = brush;
  wc.lpszClassName = "logged";
  return RegisterClass(&wc);
}

HWND CreateLoggedPopup(const RECT& rect, DWORD extra_style, HWND owner, DWORD ex_style) {
  return CreateWindowEx(ex_style, "logged", "", WS_POPUP | WS_VISIBLE | extra_style, rect.left,
                        rect.top, static_cast<INT>(rect.right - rect.left),
                        static_cast<INT>(rect.bottom - rect.top), owner, 0, 0, nullptr);
}
