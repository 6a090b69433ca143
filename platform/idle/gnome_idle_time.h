// The idle time as GNOME's compositor tells it over the session bus (org.gnome.Mutter.IdleMonitor,
// which GNOME offers instead of a Wayland idle protocol): a watch that fires once the desktop
// has been idle for the timeout, and a one-shot watch for the next input after that. Programs
// that inhibit idling (a playing video) hold the idle watch back, as GNOME counts them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/idle/idle_source.h"

struct sd_bus;
struct sd_bus_slot;

class GnomeIdleTime final : public IdleSource {
 public:
  // Connects to the session bus and asks for the idle monitor. Check error() after construction.
  GnomeIdleTime();
  ~GnomeIdleTime() override;
  GnomeIdleTime(const GnomeIdleTime&) = delete;
  GnomeIdleTime& operator=(const GnomeIdleTime&) = delete;

  const std::string& error() const { return error_; }
  int fd() const override;
  void drain() override;
  std::uint64_t idle_ms() override;
  void watch_for(std::uint64_t timeout_ms) override;
  bool notifies() const override { return true; }

  // The monitor's WatchFired signal for watch `id` (the bus callback's way in).
  void watch_fired(std::uint32_t id);

 private:

  sd_bus* bus_ = nullptr;
  sd_bus_slot* signal_slot_ = nullptr;
  std::uint64_t timeout_ms_ = 0;
  std::uint32_t idle_watch_ = 0;    // 0: none
  std::uint32_t active_watch_ = 0;  // 0: none
  std::string error_;
};
