// One D-Bus connection through sd-bus, driven by kovashow-idle's poll loop: the loop polls
// poll_entry() for at most wait_ms() and then lets process() handle what came.
#pragma once

#include <poll.h>
#include <systemd/sd-bus.h>

#include <string>

enum class BusKind {
  Session,  // DBUS_SESSION_BUS_ADDRESS, else the user's bus
  System,   // DBUS_SYSTEM_BUS_ADDRESS, else the system's bus
};

class BusConnection {
 public:
  // Connects; check error().
  explicit BusConnection(BusKind kind);
  ~BusConnection();
  BusConnection(const BusConnection&) = delete;
  BusConnection& operator=(const BusConnection&) = delete;

  // Empty while connected; else why not.
  const std::string& error() const { return error_; }
  // Null when not connected.
  sd_bus* bus() const { return bus_; }
  // What to poll for; fd -1 (ignored by poll) when not connected.
  pollfd poll_entry() const;
  // Milliseconds until sd-bus must run again even without input; -1 for no limit.
  int wait_ms() const;
  // Handles everything pending (calls, signals, writes). When the bus went away, says so on
  // standard error once and the connection is closed.
  void process();

 private:
  void Close(const std::string& why);

  sd_bus* bus_ = nullptr;
  BusKind kind_;
  std::string error_;
};

// The text of a negative errno value sd-bus returned.
std::string BusErrorText(int negative_errno);
// Why a call failed: the error's message when the bus gave one, else the text of `result`.
std::string BusErrorText(const sd_bus_error& error, int result);
