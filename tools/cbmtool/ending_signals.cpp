/*
 * Installs one handler for the ending signals and blocks the same signals for a scope, both from
 * one list.
 */
#include "tools/cbmtool/ending_signals.h"

#include <csignal>

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
void (*volatile cleanup_on_signal)() = nullptr;

void CleanUpAndEnd(int signal_number) {
  if (cleanup_on_signal != nullptr) cleanup_on_signal();
  // With the default action back, the raised signal ends the process instead of entering this
  // handler again.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

sigset_t EndingSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : kEndingSignals) sigaddset(&set, signal_number);
  return set;
}

}  // namespace

void CleanUpOnEndingSignals(void (*cleanup)()) {
  // Set before the handlers go in, so the first signal already finds it.
  cleanup_on_signal = cleanup;
  for (const int signal_number : kEndingSignals) {
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    std::signal(signal_number, CleanUpAndEnd);
  }
}

EndingSignalsHeld::EndingSignalsHeld() {
  const sigset_t held = EndingSet();
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

// Restoring the saved mask, not unblocking, lets holders nest.
EndingSignalsHeld::~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
