/*
 * Asks GNOME's idle monitor for the idle time through blocking D-Bus calls and turns its
 * WatchFired signals into wakeups of the caller's poll(). The constructor opens the bus and probes
 * the monitor; watch_for then places an idle watch, and drain dispatches a fired signal through
 * OnWatchFired to watch_fired, which asks for the next input. The two watch ids are the state
 * these steps share. A caller has to check error() first, since the other methods use the
 * connection unchecked.
 */
#include "platform/idle/gnome_idle_time.h"

#include <systemd/sd-bus.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kService[] = "org.gnome.Mutter.IdleMonitor";
constexpr char kPath[] = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr char kInterface[] = "org.gnome.Mutter.IdleMonitor";

[[noreturn]] void BusGone() {
  std::fprintf(stderr, "kovashow-idle: the session bus went away; ending\n");
  std::exit(1);
}

// Calls `method` of the idle monitor with one argument of D-Bus type `type` ('t' or 'u'; 0 for
// none) and reads the reply's one value of type `reply_type` (null for none) into `reply_value`.
bool CallMonitor(sd_bus* bus, const char* method, char type, std::uint64_t argument,
                 const char* reply_type, void* reply_value) {
  sd_bus_message* call = nullptr;
  sd_bus_message* reply = nullptr;
  sd_bus_error reply_error = SD_BUS_ERROR_NULL;
  int result = sd_bus_message_new_method_call(bus, &call, kService, kPath, kInterface, method);
  if (result >= 0 && type == 't') result = sd_bus_message_append(call, "t", argument);
  if (result >= 0 && type == 'u') {
    // The append call is variadic, so the argument must have exactly the width its type letter
    // names: 32 bits for 'u', 64 for 't'.
    result = sd_bus_message_append(call, "u", static_cast<std::uint32_t>(argument));
  }
  // A timeout of 0 selects sd-bus's default; the caller is blocked until the reply, an error or
  // that limit.
  if (result >= 0) result = sd_bus_call(bus, call, 0, &reply_error, &reply);
  if (result >= 0 && reply_type != nullptr) {
    result = sd_bus_message_read(reply, reply_type, reply_value);
  }
  sd_bus_message_unref(reply);
  sd_bus_message_unref(call);
  sd_bus_error_free(&reply_error);
  return result >= 0;
}

int OnWatchFired(sd_bus_message* message, void* data, sd_bus_error*) {
  std::uint32_t id = 0;
  if (sd_bus_message_read(message, "u", &id) >= 0) static_cast<GnomeIdleTime*>(data)->watch_fired(id);
  return 0;
}

}  // namespace

GnomeIdleTime::GnomeIdleTime() {
  if (const int failure = sd_bus_open_user(&bus_); failure < 0) {
    error_ = std::string("no session bus: ") + std::strerror(-failure);
    bus_ = nullptr;
    return;
  }
  std::uint64_t idle = 0;
  if (!CallMonitor(bus_, "GetIdletime", 0, 0, "t", &idle)) {
    error_ = "no GNOME idle monitor on the session bus (org.gnome.Mutter.IdleMonitor)";
    return;
  }
  sd_bus_match_signal(bus_, &signal_slot_, kService, kPath, kInterface, "WatchFired",
                      &OnWatchFired, this);
}

GnomeIdleTime::~GnomeIdleTime() {
  if (bus_ == nullptr) return;
  sd_bus_slot_unref(signal_slot_);
  sd_bus_flush_close_unref(bus_);
}

int GnomeIdleTime::fd() const { return sd_bus_get_fd(bus_); }

void GnomeIdleTime::drain() {
  int handled = 0;
  // One call handles at most one message, so it is repeated until 0: messages already queued
  // inside sd-bus would not make the descriptor readable again.
  while ((handled = sd_bus_process(bus_, nullptr)) > 0) {
  }
  if (handled < 0) BusGone();
}

void GnomeIdleTime::watch_fired(std::uint32_t id) {
  // Idle for the timeout: be told of the next input (a watch that fires once).
  if (id == idle_watch_ && active_watch_ == 0) {
    CallMonitor(bus_, "AddUserActiveWatch", 0, 0, "u", &active_watch_);
  } else if (id == active_watch_) {
    active_watch_ = 0;
  }
}

std::uint64_t GnomeIdleTime::idle_ms() {
  drain();
  std::uint64_t idle = 0;
  // A failed call counts as fresh input, so it cannot make the saver due.
  return CallMonitor(bus_, "GetIdletime", 0, 0, "t", &idle) ? idle : 0;
}

void GnomeIdleTime::watch_for(std::uint64_t timeout_ms) {
  // The loop calls this again and again with the same timeout, which then costs no bus call. After
  // a failed AddIdleWatch the id is still 0, so the next call tries again.
  if (idle_watch_ != 0 && timeout_ms == timeout_ms_) return;
  if (idle_watch_ != 0) CallMonitor(bus_, "RemoveWatch", 'u', idle_watch_, nullptr, nullptr);
  timeout_ms_ = timeout_ms;
  idle_watch_ = 0;
  CallMonitor(bus_, "AddIdleWatch", 't', timeout_ms, "u", &idle_watch_);
}
