// Watches the slide ticks on the headless screen: after each WM_TIMER handled by a top-level
// window it writes the screen as DIR/tick-NNNN.png (when a directory is given) and, at the
// tick limit, scripts a key press, so the run ends as a user's key press would. A tick after
// that one means the key did not end the run (a password prompt took it, and nobody answers):
// overran() turns true after that tick's snapshot, and the entry ends the run, since the
// virtual clock would otherwise tick on for ever.
#pragma once

#include <string>

#include "platform/headless/headless_screen.h"
#include "platform/types.h"

class TickObserver {
 public:
  TickObserver(HeadlessScreen& screen, std::string snapshot_directory, unsigned long tick_limit);

  // To be called after every dispatched message.
  void after_dispatch(const MSG& msg);

  unsigned long ticks() const { return ticks_; }
  // True once a tick came after the one at the limit.
  bool overran() const { return limit_ != 0 && ticks_ > limit_; }

 private:
  HeadlessScreen& screen_;
  std::string directory_;
  unsigned long limit_;
  unsigned long ticks_ = 0;
  bool snapshot_failed_ = false;
};
