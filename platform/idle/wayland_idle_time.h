// The idle time as a Wayland compositor tells it: through ext-idle-notify-v1, else KDE's
// org_kde_kwin_idle (older KDE, Debian 12's sway). Either says when the seat has had no input
// for a timeout (and honours the programs that inhibit idling, such as a playing video) and
// when input comes again.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/idle/idle_source.h"

struct ext_idle_notification_v1;
struct ext_idle_notifier_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;
struct wl_display;
struct wl_registry;
struct wl_seat;

class WaylandIdleTime final : public IdleSource {
 public:
  // Connects to the compositor WAYLAND_DISPLAY names. Check error() after construction.
  WaylandIdleTime();
  ~WaylandIdleTime() override;
  WaylandIdleTime(const WaylandIdleTime&) = delete;
  WaylandIdleTime& operator=(const WaylandIdleTime&) = delete;

  const std::string& error() const { return error_; }
  int fd() const override;
  void drain() override;
  std::uint64_t idle_ms() override;
  void watch_for(std::uint64_t timeout_ms) override;
  bool notifies() const override { return true; }

 private:
  static void Global(void* data, wl_registry* registry, std::uint32_t name,
                     const char* interface, std::uint32_t version);
  static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
  static void Idled(void* data, ext_idle_notification_v1*);
  static void Resumed(void* data, ext_idle_notification_v1*);
  static void KdeIdle(void* data, org_kde_kwin_idle_timeout*);
  static void KdeResumed(void* data, org_kde_kwin_idle_timeout*);
  void release_notification();

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  ext_idle_notifier_v1* notifier_ = nullptr;
  ext_idle_notification_v1* notification_ = nullptr;
  org_kde_kwin_idle* kde_idle_ = nullptr;
  org_kde_kwin_idle_timeout* kde_timeout_ = nullptr;
  std::uint64_t timeout_ms_ = 0;
  // When the timeout passed, if it has and no input came since.
  std::optional<std::chrono::steady_clock::time_point> idle_since_;
  std::string error_;
};
