// What SIGINT, SIGTERM and SIGHUP do to cbmtool: a cleanup of the caller's runs first, then the
// signal ends the program as it would have.
#pragma once

#include <csignal>

// From now on, each of those signals (unless ignored, as under nohup or in a background job)
// runs `cleanup`, then ends the program. `cleanup` must be async-signal-safe; one at a time, a
// later call replaces it.
void CleanUpOnEndingSignals(void (*cleanup)());

// Holds those signals back for as long as it lives, so that the cleanup never sees state half
// changed.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;  // the signal mask before
};
