// AskSessionToLock against a stand-in logind on a bus of the test's own, named to the code as
// the system bus.
#include "platform/wayland/session_locker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "tests/support/private_bus.h"

namespace {

// Counted by the bus handler and read by the test; atomic so that the two may run on different
// threads.
std::atomic<int> locks = 0;

int Lock(sd_bus_message* call, void*, sd_bus_error*) {
  ++locks;
  return sd_bus_reply_method_return(call, "");
}

constexpr sd_bus_vtable kSession[] = {
    SD_BUS_VTABLE_START(0), SD_BUS_METHOD("Lock", "", "", &Lock, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

TEST(wayland_session_locker, AsksLogindToLockTheCallersSession) {
  PrivateBus bus("DBUS_SYSTEM_BUS_ADDRESS");
  ASSERT_FALSE(bus.address().empty()) << "dbus-daemon is missing (./run installs it)";
  StandInService logind(bus.address(), "org.freedesktop.login1",
                        "/org/freedesktop/login1/session/auto", "org.freedesktop.login1.Session",
                        kSession, nullptr);
  // The counter outlives a test, so a repeated run in one process has to start from 0.
  locks = 0;
  std::string error;
  EXPECT_TRUE(AskSessionToLock(error)) << error;
  EXPECT_EQ(locks, 1);
}

TEST(wayland_session_locker, SaysWhyWhenNoLogindAnswers) {
  PrivateBus bus("DBUS_SYSTEM_BUS_ADDRESS");
  ASSERT_FALSE(bus.address().empty()) << "dbus-daemon is missing (./run installs it)";
  std::string error;
  // The private bus is up but nothing has taken logind's name on it, so the call itself fails, not
  // the connection, and the text in error must say what was being tried.
  EXPECT_FALSE(AskSessionToLock(error));
  EXPECT_NE(error.find("logind did not lock the session"), std::string::npos) << error;
}

}  // namespace
