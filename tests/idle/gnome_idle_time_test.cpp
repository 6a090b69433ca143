// GnomeIdleTime against a stand-in of GNOME's idle monitor on a session bus of the test's own.
#include "platform/idle/gnome_idle_time.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <cstdint>

#include "tests/support/private_bus.h"

namespace {

constexpr char kName[] = "org.gnome.Mutter.IdleMonitor";
constexpr char kPath[] = "/org/gnome/Mutter/IdleMonitor/Core";

// What the stand-in monitor was asked and what it answers.
struct Monitor {
  // Atomic, so the test body and the handlers can share the fields without a lock, whichever
  // thread serves the bus.
  std::atomic<std::uint64_t> idle_ms = 0;
  std::atomic<std::uint64_t> watched_ms = 0;  // the last idle watch's interval
  std::atomic<int> active_watches = 0;
};
Monitor monitor;

// WatchFired carries nothing but an id, so the two must differ: 7 says that the timeout passed, 8
// that input came.
constexpr std::uint32_t kIdleWatch = 7;
constexpr std::uint32_t kActiveWatch = 8;

int GetIdletime(sd_bus_message* call, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(call, "t", monitor.idle_ms.load());
}
int AddIdleWatch(sd_bus_message* call, void*, sd_bus_error*) {
  std::uint64_t interval = 0;
  // The D-Bus type "t" is an unsigned 64-bit number, so the variable read into must be exactly
  // that wide.
  sd_bus_message_read(call, "t", &interval);
  monitor.watched_ms = interval;
  return sd_bus_reply_method_return(call, "u", kIdleWatch);
}
int AddUserActiveWatch(sd_bus_message* call, void*, sd_bus_error*) {
  ++monitor.active_watches;
  return sd_bus_reply_method_return(call, "u", kActiveWatch);
}
int RemoveWatch(sd_bus_message* call, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(call, "");
}

// sd-bus compares a call's arguments with the signature given here before it runs the handler, so
// a signature and the types its handler reads and replies with must change together.
constexpr sd_bus_vtable kMonitor[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetIdletime", "", "t", &GetIdletime, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("AddIdleWatch", "t", "u", &AddIdleWatch, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("AddUserActiveWatch", "", "u", &AddUserActiveWatch, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("RemoveWatch", "u", "", &RemoveWatch, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("WatchFired", "u", 0),
    SD_BUS_VTABLE_END};

// A timeout (0) and a failed poll (-1) both count as not readable.
bool Readable(int fd, int timeout_ms) {
  pollfd watched{fd, POLLIN, 0};
  return poll(&watched, 1, timeout_ms) > 0;
}

TEST(idle_gnome_time, WatchesTheTimeoutAndWakesAsItPassesAndAsInputComes) {
  PrivateBus bus("DBUS_SESSION_BUS_ADDRESS");
  ASSERT_FALSE(bus.address().empty()) << "dbus-daemon is missing (./run installs it)";
  StandInService service(bus.address(), kName, kPath, kName, kMonitor, nullptr);
  monitor.idle_ms = 1200;
  GnomeIdleTime idle;
  ASSERT_EQ(idle.error(), "");
  EXPECT_TRUE(idle.notifies());
  EXPECT_EQ(idle.idle_ms(), 1200u);

  idle.watch_for(300'000);
  // Compared straight after the call, so watch_for must not return before the monitor has handled
  // the request.
  EXPECT_EQ(monitor.watched_ms, 300'000u);
  // A passing run spends these 100 ms in full; the 5000 ms further down are only an upper limit,
  // as poll returns once the signal is there.
  EXPECT_FALSE(Readable(idle.fd(), 100)) << "woke while nothing happened";

  // The timeout passed: the loop wakes, reads the idle time, and asks to hear of the next input.
  monitor.idle_ms = 300'050;
  service.emit(kPath, kName, "WatchFired", kIdleWatch);
  ASSERT_TRUE(Readable(idle.fd(), 5000));
  idle.drain();
  EXPECT_EQ(idle.idle_ms(), 300'050u);
  // Counts from the start of the test, so it also shows that no watch for input was asked for
  // beyond the one that follows the timeout.
  EXPECT_EQ(monitor.active_watches, 1);

  // Set before the signal goes out, so that the question asked after waking gets 10 and not the
  // old 300050.
  monitor.idle_ms = 10;
  service.emit(kPath, kName, "WatchFired", kActiveWatch);
  ASSERT_TRUE(Readable(idle.fd(), 5000));
  idle.drain();
  EXPECT_EQ(idle.idle_ms(), 10u);
}

TEST(idle_gnome_time, SaysSoWithoutAnIdleMonitor) {
  PrivateBus bus("DBUS_SESSION_BUS_ADDRESS");
  ASSERT_FALSE(bus.address().empty()) << "dbus-daemon is missing (./run installs it)";
  // The bus runs but nobody owns the monitor's name, so the error comes from the missing monitor
  // and not from a failed connection.
  GnomeIdleTime idle;
  EXPECT_NE(idle.error().find("no GNOME idle monitor"), std::string::npos) << idle.error();
}

}  // namespace
