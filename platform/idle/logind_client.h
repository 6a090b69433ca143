// What kovashow-idle follows of logind (org.freedesktop.login1 on the system bus): block
// inhibitors of kind "idle" (systemd-inhibit --what=idle), which hold the saver back; the
// session's Lock signal (loginctl lock-session); and the manager's PrepareForSleep signal, with
// a delay inhibitor for sleep held while the saver has a password, so that the saver holds the
// screen before the machine sleeps.
#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <functional>
#include <string>

class LogindClient {
 public:
  // Follows logind on `bus` (null: no system bus). `on_lock` runs at the session's Lock;
  // `on_sleep` at PrepareForSleep(true) (the machine is about to sleep) and with false at the
  // wake. Says in one line on standard error when logind (or the session) is not there.
  LogindClient(sd_bus* bus, std::function<void()> on_lock, std::function<void(bool)> on_sleep);
  ~LogindClient();
  LogindClient(const LogindClient&) = delete;
  LogindClient& operator=(const LogindClient&) = delete;

  bool present() const { return present_; }
  // Whether a block inhibitor of kind "idle" stands now (the manager's BlockInhibited).
  bool IdleBlocked();
  // Who holds those block inhibitors, as "who (why)" joined by "; ".
  std::string IdleBlockers();

  // Takes a delay inhibitor for sleep; nothing when one is held already.
  void HoldSleepDelay();
  // Lets it go: the machine may sleep.
  void ReleaseSleepDelay();
  bool holds_sleep_delay() const { return sleep_delay_fd_ >= 0; }
  // How long logind waits at most for a delay inhibitor (InhibitDelayMaxUSec), in milliseconds.
  std::uint64_t delay_limit_ms() const { return delay_limit_ms_; }

 private:
  static int OnLock(sd_bus_message* signal, void* self, sd_bus_error* error);
  static int OnPrepareForSleep(sd_bus_message* signal, void* self, sd_bus_error* error);

  sd_bus* bus_;
  std::function<void()> on_lock_;
  std::function<void(bool)> on_sleep_;
  bool present_ = false;
  sd_bus_slot* lock_match_ = nullptr;
  sd_bus_slot* sleep_match_ = nullptr;
  int sleep_delay_fd_ = -1;
  std::uint64_t delay_limit_ms_ = 5000;
};
