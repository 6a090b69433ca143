// AskSessionToLock against a stand-in logind on a private bus of its own (dbus-daemon), named
// to the code as the system bus.
#include "platform/wayland/session_locker.h"

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// A dbus-daemon of the test's own, and its address in DBUS_SYSTEM_BUS_ADDRESS.
class PrivateBus : public ::testing::Test {
 protected:
  void SetUp() override {
    FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    ASSERT_NE(daemon, nullptr) << "dbus-daemon is missing (./run installs it)";
    char address[512] = {};
    char pid[32] = {};
    ASSERT_NE(std::fgets(address, sizeof address, daemon), nullptr);
    ASSERT_NE(std::fgets(pid, sizeof pid, daemon), nullptr);
    pclose(daemon);
    address_ = address;
    address_.erase(address_.find_last_not_of('\n') + 1);
    daemon_pid_ = std::atoi(pid);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);
  }
  void TearDown() override {
    if (daemon_pid_ > 0) kill(daemon_pid_, SIGTERM);
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  }

  std::string address_;
  pid_t daemon_pid_ = 0;
};

// logind's session object, answering Lock by counting it.
class StandInLogind {
 public:
  explicit StandInLogind(const std::string& address) {
    sd_bus_new(&bus_);
    sd_bus_set_address(bus_, address.c_str());
    sd_bus_set_bus_client(bus_, 1);
    sd_bus_start(bus_);
    sd_bus_add_object_vtable(bus_, nullptr, "/org/freedesktop/login1/session/auto",
                             "org.freedesktop.login1.Session", kVtable, this);
    sd_bus_request_name(bus_, "org.freedesktop.login1", 0);
    serving_ = std::thread([this] {
      while (!stop_) {
        if (sd_bus_process(bus_, nullptr) == 0) sd_bus_wait(bus_, 50'000);
      }
    });
  }
  ~StandInLogind() {
    stop_ = true;
    serving_.join();
    sd_bus_flush_close_unref(bus_);
  }
  int locks() const { return locks_; }

 private:
  static int Lock(sd_bus_message* call, void* data, sd_bus_error*) {
    ++static_cast<StandInLogind*>(data)->locks_;
    return sd_bus_reply_method_return(call, "");
  }
  static constexpr sd_bus_vtable kVtable[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("Lock", "", "", &StandInLogind::Lock, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END};

  sd_bus* bus_ = nullptr;
  std::atomic<int> locks_ = 0;
  std::atomic<bool> stop_ = false;
  std::thread serving_;
};

TEST_F(PrivateBus, AsksLogindToLockTheCallersSession) {
  StandInLogind logind(address_);
  std::string error;
  EXPECT_TRUE(AskSessionToLock(error)) << error;
  EXPECT_EQ(logind.locks(), 1);
}

TEST_F(PrivateBus, SaysWhyWhenNoLogindAnswers) {
  std::string error;
  EXPECT_FALSE(AskSessionToLock(error));
  EXPECT_NE(error.find("logind did not lock the session"), std::string::npos) << error;
}

}  // namespace
