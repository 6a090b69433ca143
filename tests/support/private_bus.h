// A D-Bus daemon of a test's own, and a stand-in service on it, for code that talks to system
// services (logind, GNOME's idle monitor) through sd-bus.
#pragma once

#include <systemd/sd-bus.h>
#include <sys/types.h>

#include <atomic>
#include <string>
#include <thread>

// Starts dbus-daemon and names its address in `variable` (DBUS_SYSTEM_BUS_ADDRESS or
// DBUS_SESSION_BUS_ADDRESS) for the code under test; stops it and clears the variable again.
class PrivateBus {
 public:
  explicit PrivateBus(const char* variable);
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // Empty when dbus-daemon could not be started.
  const std::string& address() const { return address_; }

 private:
  std::string variable_;
  std::string address_;
  pid_t daemon_pid_ = 0;
};

// A service that owns `name` on the bus at `address` and serves `vtable` (with `data`) at
// `path` under `interface`, on a thread of its own until it is destroyed.
class StandInService {
 public:
  StandInService(const std::string& address, const char* name, const char* path,
                 const char* interface, const sd_bus_vtable* vtable, void* data);
  ~StandInService();
  StandInService(const StandInService&) = delete;
  StandInService& operator=(const StandInService&) = delete;

  // Sends the signal `member` with one 32-bit unsigned argument from `path` (on the serving
  // thread's connection, between two turns of it).
  void emit(const char* path, const char* interface, const char* member, std::uint32_t value);

 private:
  void start_serving();

  sd_bus* bus_ = nullptr;
  std::atomic<bool> stop_ = false;
  std::thread serving_;
};
