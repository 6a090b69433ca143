// A window procedure that records what it is sent, for tests of message order.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/types.h"

struct LoggedMessage {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

// Every window of class "logged" (registered by RegisterLoggedClass) appends its messages here
// and answers with `answer` when one is set for (window or 0, message), else DefWindowProc.
struct MessageLog {
  std::vector<LoggedMessage> messages;
  std::map<std::pair<HWND, UINT>, std::function<LRESULT(HWND, WPARAM, LPARAM)>> answers;

  // The message numbers logged for `window` (0: all), in order, keeping only `of_interest`
  // (empty: all).
  std::vector<UINT> sequence(HWND window, const std::vector<UINT>& of_interest = {}) const;
  std::size_t count(HWND window, UINT message) const;
  void clear() { messages.clear(); }
};

MessageLog& Log();
// Registers "logged" (with `class_style`, background `brush`) and returns its atom.
ATOM RegisterLoggedClass(UINT class_style = CS_DBLCLKS, HBRUSH brush = 0);
// A visible popup window of class "logged" at `rect`.
HWND CreateLoggedPopup(const RECT& rect, DWORD extra_style = 0, HWND owner = 0,
                       DWORD ex_style = 0);
