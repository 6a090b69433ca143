/*
 * Counts handled timer messages of top-level windows, saves snapshots until one fails, and scripts
 * a space key at the limit.
 */
#include "platform/entry/tick_observer.h"

#include <cstdio>

#include "platform/headless/input_events.h"
#include "platform/user.h"

TickObserver::TickObserver(HeadlessScreen& screen, std::string snapshot_directory,
                           unsigned long tick_limit)
    : screen_(screen), directory_(std::move(snapshot_directory)), limit_(tick_limit) {}

void TickObserver::after_dispatch(const MSG& msg) {
  // The message has already been dispatched, so its window may be gone; its style is read only
  // after IsWindow agrees.
  if (msg.message != WM_TIMER || !IsWindow(msg.hwnd)) return;
  if (static_cast<DWORD>(GetWindowLong(msg.hwnd, GWL_STYLE)) & WS_CHILD) return;
  ++ticks_;
  if (!directory_.empty() && !snapshot_failed_) {
    char name[32];
    std::snprintf(name, sizeof name, "/tick-%04lu.png", ticks_);
    std::string error;
    if (!screen_.save_png(directory_ + name, error)) {
      // One message is enough; the show goes on without snapshots.
      std::fprintf(stderr, "kovashow: cannot write a snapshot: %s\n", error.c_str());
      snapshot_failed_ = true;
    }
  }
  // Equality sends the key once: with limit 3, tick 3 scripts it and tick 4 does not.
  if (limit_ != 0 && ticks_ == limit_) {
    std::uint64_t now = screen_.now_ms();
    screen_.script(input_events::KeyDown(VK_SPACE, ' ', false, now));
    screen_.script(input_events::KeyUp(VK_SPACE, false, now));
  }
}
