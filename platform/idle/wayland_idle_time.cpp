/*
 * Works out the time without input from a Wayland compositor, which gives no running count but two
 * events: a set timeout passed without input, and input came again. The constructor binds one or
 * both idle protocols and a seat, watch_for asks for the events, Idled and Resumed set and clear
 * idle_since_, and idle_ms adds the time since then to the timeout. The handlers run only while
 * events are dispatched here, so a caller must keep draining fd(). Until watch_for is called,
 * idle_ms stays 0.
 */
#include "platform/idle/wayland_idle_time.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/wayland/ext-idle-notify-v1-client.h"
#include "platform/wayland/kde-idle-client.h"

namespace {

[[noreturn]] void CompositorGone() {
  std::fprintf(stderr, "kovashow-idle: the Wayland compositor went away; ending\n");
  std::exit(1);
}

}  // namespace

WaylandIdleTime::WaylandIdleTime() {
  display_ = wl_display_connect(nullptr);
  if (display_ == nullptr) {
    error_ = "cannot connect to the Wayland compositor";
    return;
  }
  registry_ = wl_display_get_registry(display_);
  static const wl_registry_listener listener = {&WaylandIdleTime::Global,
                                                &WaylandIdleTime::GlobalRemove};
  wl_registry_add_listener(registry_, &listener, this);
  // The compositor announces its globals before it answers the roundtrip, so Global has filled the
  // members when this returns. The check below needs a seat as well, because both protocols ask
  // for one with the timeout.
  if (wl_display_roundtrip(display_) < 0) CompositorGone();
  if ((notifier_ == nullptr && kde_idle_ == nullptr) || seat_ == nullptr) {
    error_ = "the Wayland compositor tells no idle time (neither ext-idle-notify-v1 nor "
             "org_kde_kwin_idle)";
  }
}

WaylandIdleTime::~WaylandIdleTime() {
  if (display_ == nullptr) return;
  // Objects made from the notifier and the seat go first, the connection last, since each destroy
  // call still uses it.
  release_notification();
  if (notifier_ != nullptr) ext_idle_notifier_v1_destroy(notifier_);
  if (kde_idle_ != nullptr) org_kde_kwin_idle_destroy(kde_idle_);
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
}

void WaylandIdleTime::Global(void* data, wl_registry* registry, std::uint32_t name,
                             const char* interface, std::uint32_t) {
  auto* self = static_cast<WaylandIdleTime*>(data);
  const std::string_view kind = interface;
  if (kind == ext_idle_notifier_v1_interface.name) {
    self->notifier_ = static_cast<ext_idle_notifier_v1*>(
        wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
  } else if (kind == org_kde_kwin_idle_interface.name) {
    self->kde_idle_ = static_cast<org_kde_kwin_idle*>(
        wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
  } else if (kind == wl_seat_interface.name && self->seat_ == nullptr) {
    self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  }
}

// Runs when the timeout has already passed, so the moment stored is the last input plus
// timeout_ms_, not the last input.
void WaylandIdleTime::Idled(void* data, ext_idle_notification_v1*) {
  static_cast<WaylandIdleTime*>(data)->idle_since_ = std::chrono::steady_clock::now();
}

void WaylandIdleTime::Resumed(void* data, ext_idle_notification_v1*) {
  static_cast<WaylandIdleTime*>(data)->idle_since_.reset();
}

// Idled makes no use of its second argument, so both protocols can share it.
void WaylandIdleTime::KdeIdle(void* data, org_kde_kwin_idle_timeout*) { Idled(data, nullptr); }

void WaylandIdleTime::KdeResumed(void* data, org_kde_kwin_idle_timeout*) {
  Resumed(data, nullptr);
}

void WaylandIdleTime::release_notification() {
  if (notification_ != nullptr) ext_idle_notification_v1_destroy(notification_);
  if (kde_timeout_ != nullptr) org_kde_kwin_idle_timeout_release(kde_timeout_);
  notification_ = nullptr;
  kde_timeout_ = nullptr;
}

int WaylandIdleTime::fd() const { return wl_display_get_fd(display_); }

void WaylandIdleTime::drain() {
  // Blocks when no event is queued; call it once fd() is readable.
  if (wl_display_dispatch(display_) < 0) CompositorGone();
}

std::uint64_t WaylandIdleTime::idle_ms() {
  // Whatever came meanwhile, without waiting for more.
  if (wl_display_dispatch_pending(display_) < 0 || wl_display_flush(display_) < 0) {
    CompositorGone();
  }
  // Before the timeout has passed the answer is 0, however long the input has been still. With a
  // timeout of 600000 and Idled 2500 ms ago it is 602500.
  if (!idle_since_) return 0;
  const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - *idle_since_);
  return timeout_ms_ + static_cast<std::uint64_t>(std::max<std::int64_t>(since.count(), 0));
}

void WaylandIdleTime::watch_for(std::uint64_t timeout_ms) {
  const bool watching = notification_ != nullptr || kde_timeout_ != nullptr;
  // Asking again for the same timeout keeps the notification and the idle time gathered so far.
  if (watching && timeout_ms == timeout_ms_) return;
  release_notification();
  timeout_ms_ = timeout_ms;
  // The old moment belongs to the old timeout. Idled 10 s ago at a timeout of 60 s means 70 s
  // without input; kept under a new timeout of 300 s it would read as 310 s.
  idle_since_.reset();
  // The protocols carry 32 bits. Without the limit 4294967296 would wrap to 0 and report idleness
  // at once.
  const auto timeout = static_cast<std::uint32_t>(std::min<std::uint64_t>(timeout_ms, UINT32_MAX));
  // When the compositor offers both protocols, ext-idle-notify is the one used.
  if (notifier_ != nullptr) {
    notification_ = ext_idle_notifier_v1_get_idle_notification(notifier_, timeout, seat_);
    static const ext_idle_notification_v1_listener listener = {&WaylandIdleTime::Idled,
                                                               &WaylandIdleTime::Resumed};
    ext_idle_notification_v1_add_listener(notification_, &listener, this);
  } else {
    kde_timeout_ = org_kde_kwin_idle_get_idle_timeout(kde_idle_, seat_, timeout);
    static const org_kde_kwin_idle_timeout_listener listener = {&WaylandIdleTime::KdeIdle,
                                                                &WaylandIdleTime::KdeResumed};
    org_kde_kwin_idle_timeout_add_listener(kde_timeout_, &listener, this);
  }
  // Requests wait in a client buffer; unless sent now, the compositor might not learn of the
  // timeout before the caller goes to sleep on fd().
  wl_display_flush(display_);
}
