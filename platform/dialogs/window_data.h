// Per-window records that a window class of the dialog manager keeps beside the window system's
// own: one record per window handle, made when the window is created and dropped when it goes.
//
// Records live in a node-based map, so a reference stays valid while other records come and go;
// but any message sent meanwhile may destroy the window itself, so code that sends a message
// looks its record up again afterwards.
#pragma once

#include <unordered_map>

#include "platform/types.h"

template <typename Record>
class WindowData {
 public:
  // A fresh record for `window`, replacing any left by an earlier window of the same handle.
  Record& Attach(HWND window) { return records_[window] = Record{}; }
  Record* Find(HWND window) {
    auto it = records_.find(window);
    return it == records_.end() ? nullptr : &it->second;
  }
  void Detach(HWND window) { records_.erase(window); }
  // For a window procedure that needs nothing else at the window's creation and end: a fresh
  // record at WM_NCCREATE, none from WM_NCDESTROY on; other messages change nothing.
  void FollowLifetime(HWND window, UINT message) {
    if (message == WM_NCCREATE) Attach(window);
    if (message == WM_NCDESTROY) Detach(window);
  }

 private:
  std::unordered_map<HWND, Record> records_;
};
