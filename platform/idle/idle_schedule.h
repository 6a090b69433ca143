// When kovashow-idle starts the saver: once the X server has seen no input for the timeout, and
// once per stretch without input. A saver that ended with no input since (a program closed it,
// or it failed) is not started again until input has come and the timeout has passed anew.
#pragma once

#include <cstdint>

class IdleSchedule {
 public:
  // How often, after a saver that ended with no input since, the idle time is looked at again.
  static constexpr int kInputLookMs = 1000;

  struct Step {
    bool start_saver;  // start it now
    int wait_ms;       // else look again after this long at most
  };

  // The timeout is in seconds, 1 or more (screen saving with a timeout of 0 starts nothing).
  explicit IdleSchedule(unsigned timeout_seconds) { set_timeout(timeout_seconds); }
  void set_timeout(unsigned timeout_seconds) {
    timeout_ms_ = std::uint64_t{timeout_seconds} * 1000;
  }

  // What to do when the X server has seen no input for `idle_ms`.
  Step Next(std::uint64_t idle_ms);
  // The saver started by the last Step ended, the X server having seen no input for `idle_ms`.
  void SaverEnded(std::uint64_t idle_ms) { armed_ = idle_ms < timeout_ms_; }

 private:
  std::uint64_t timeout_ms_ = 0;
  bool armed_ = true;  // false after a saver that ended with no input since
};
