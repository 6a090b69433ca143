/*
 * Runs a private dbus-daemon and serves an object on it from a background thread. PrivateBus
 * publishes the daemon's address in an environment variable, and StandInService connects to such
 * an address and claims its name before serving. The thread has the connection to itself while it
 * runs, so emit has to stop it before sending.
 */
#include "tests/support/private_bus.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>

PrivateBus::PrivateBus(const char* variable) : variable_(variable) {
  // With --fork the started process exits once the daemon is in the background, so pclose does not
  // wait for the daemon's whole life.
  FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
  if (daemon == nullptr) return;
  char address[512] = {};
  char pid[32] = {};
  const bool read = std::fgets(address, sizeof address, daemon) != nullptr &&
                    std::fgets(pid, sizeof pid, daemon) != nullptr;
  pclose(daemon);
  if (!read) return;
  address_ = address;
  address_.erase(address_.find_last_not_of('\n') + 1);
  daemon_pid_ = std::atoi(pid);
  setenv(variable_.c_str(), address_.c_str(), 1);
}

PrivateBus::~PrivateBus() {
  // After a failed start the pid is still 0, and kill with 0 would signal the test's own process
  // group.
  if (daemon_pid_ > 0) kill(daemon_pid_, SIGTERM);
  unsetenv(variable_.c_str());
}

StandInService::StandInService(const std::string& address, const char* name, const char* path,
                               const char* interface, const sd_bus_vtable* vtable, void* data) {
  sd_bus_new(&bus_);
  sd_bus_set_address(bus_, address.c_str());
  sd_bus_set_bus_client(bus_, 1);
  sd_bus_start(bus_);
  sd_bus_add_object_vtable(bus_, nullptr, path, interface, vtable, data);
  sd_bus_request_name(bus_, name, 0);
  start_serving();
}

void StandInService::emit(const char* path, const char* interface, const char* member,
                          std::uint32_t value) {
  // sd-bus connections are not shared between threads: the serving one pauses meanwhile.
  stop_ = true;
  serving_.join();
  sd_bus_emit_signal(bus_, path, interface, member, "u", value);
  sd_bus_flush(bus_);
  start_serving();
}

void StandInService::start_serving() {
  stop_ = false;
  serving_ = std::thread([this] {
    while (!stop_) {
      // The wait is in microseconds, so an idle thread looks at stop_ again after about 20 ms.
      if (sd_bus_process(bus_, nullptr) == 0) sd_bus_wait(bus_, 20'000);
    }
  });
}

StandInService::~StandInService() {
  stop_ = true;
  serving_.join();
  sd_bus_flush_close_unref(bus_);
}
