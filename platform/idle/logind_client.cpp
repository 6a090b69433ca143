/*
 * Talks to logind over the system bus: passes its Lock and PrepareForSleep signals to two
 * callbacks, tells whether an inhibitor blocks idling, and holds a delay for sleep. The
 * constructor first finds out whether logind runs and records it in present_, which the queries
 * and HoldSleepDelay test before they call. Signals are delivered while the bus is being
 * processed, whereas the queries block until their reply. The delay lasts as long as
 * sleep_delay_fd_ is open, so closing that descriptor lets the system go on to sleep.
 */
#include "platform/idle/logind_client.h"

#include <fcntl.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "platform/idle/bus_connection.h"

namespace {

constexpr char kService[] = "org.freedesktop.login1";
constexpr char kManagerPath[] = "/org/freedesktop/login1";
constexpr char kManager[] = "org.freedesktop.login1.Manager";
constexpr char kSession[] = "org.freedesktop.login1.Session";

LogindClient& Client(void* self) { return *static_cast<LogindClient*>(self); }

// Whether `kind` is one of the colon-separated kinds of `kinds` ("idle:sleep:shutdown").
bool HasKind(const std::string& kinds, const std::string& kind) {
  std::istringstream parts(kinds);
  std::string part;
  while (std::getline(parts, part, ':')) {
    if (part == kind) return true;
  }
  return false;
}

}  // namespace

LogindClient::LogindClient(sd_bus* bus, std::function<void()> on_lock,
                           std::function<void(bool)> on_sleep)
    : bus_(bus), on_lock_(std::move(on_lock)), on_sleep_(std::move(on_sleep)) {
  if (bus_ == nullptr) return;
  // Asked first, so that a bus that could start logind on demand does not try to.
  int owned = 0;
  sd_bus_message* answer = nullptr;
  if (sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                         "org.freedesktop.DBus", "NameHasOwner", nullptr, &answer, "s",
                         kService) < 0 ||
      sd_bus_message_read(answer, "b", &owned) < 0 || !owned) {
    std::fprintf(stderr,
                 "kovashow-idle: logind does not run: its idle inhibitors, Lock and sleep are "
                 "not followed\n");
    sd_bus_message_unref(answer);
    return;
  }
  sd_bus_message_unref(answer);
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  const char* session = nullptr;
  // The session kovashow-idle runs in (else the user's graphical one).
  int result = sd_bus_call_method(bus_, kService, kManagerPath, kManager, "GetSession", &error,
                                  &reply, "s", "auto");
  // Set even when no session is found: the inhibitors and the sleep signal belong to the manager
  // and work without Lock.
  present_ = true;
  if (result >= 0) result = sd_bus_message_read(reply, "o", &session);
  if (result >= 0) {
    // The session path points into the reply, so the reply may be released only after the match is
    // made.
    result = sd_bus_match_signal(bus_, &lock_match_, kService, session, kSession, "Lock", OnLock,
                                 this);
  }
  if (result < 0) {
    std::fprintf(stderr, "kovashow-idle: logind gives no session for Lock: %s\n",
                 BusErrorText(error, result).c_str());
  }
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_match_signal(bus_, &sleep_match_, kService, kManagerPath, kManager, "PrepareForSleep",
                      OnPrepareForSleep, this);
  std::uint64_t limit_us = 0;
  if (sd_bus_get_property_trivial(bus_, kService, kManagerPath, kManager, "InhibitDelayMaxUSec",
                                  nullptr, 't', &limit_us) >= 0) {
    // Microseconds to milliseconds: 5000000 becomes 5000. When the property cannot be read, the
    // member keeps its initial value.
    delay_limit_ms_ = limit_us / 1000;
  }
}

LogindClient::~LogindClient() {
  ReleaseSleepDelay();
  sd_bus_slot_unref(lock_match_);
  sd_bus_slot_unref(sleep_match_);
}

bool LogindClient::IdleBlocked() {
  if (!present_) return false;
  char* kinds = nullptr;
  // A failed read counts as not blocked, so trouble on the bus does not hold the saver back.
  if (sd_bus_get_property_string(bus_, kService, kManagerPath, kManager, "BlockInhibited",
                                 nullptr, &kinds) < 0) {
    return false;
  }
  const bool blocked = HasKind(kinds, "idle");
  // sd-bus hands over an allocated string, which the caller has to free.
  free(kinds);
  return blocked;
}

std::string LogindClient::IdleBlockers() {
  std::string blockers;
  sd_bus_message* reply = nullptr;
  if (!present_ || sd_bus_call_method(bus_, kService, kManagerPath, kManager, "ListInhibitors",
                                      nullptr, &reply, "") < 0) {
    return blockers;
  }
  const char *what = nullptr, *who = nullptr, *why = nullptr, *mode = nullptr;
  std::uint32_t uid = 0, pid = 0;
  if (sd_bus_message_enter_container(reply, 'a', "(ssssuu)") > 0) {
    // The strings point into the reply and are copied into the result before it is released. The
    // read gives 0 at the end of the array, which ends the loop.
    while (sd_bus_message_read(reply, "(ssssuu)", &what, &who, &why, &mode, &uid, &pid) > 0) {
      // An inhibitor in "delay" mode is passed over, as only "block" holds the saver back.
      if (HasKind(what, "idle") && std::string(mode) == "block") {
        if (!blockers.empty()) blockers += "; ";
        blockers += std::string(who) + " (" + why + ")";
      }
    }
  }
  sd_bus_message_unref(reply);
  return blockers;
}

void LogindClient::HoldSleepDelay() {
  // Taking a second delay would overwrite the first descriptor, which would then stay open and
  // keep delaying sleep after a release.
  if (!present_ || sleep_delay_fd_ >= 0) return;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  int fd = -1;
  int result = sd_bus_call_method(bus_, kService, kManagerPath, kManager, "Inhibit", &error,
                                  &reply, "ssss", "sleep", "kovashow-idle",
                                  "the saver holds the screen before sleep", "delay");
  if (result >= 0) result = sd_bus_message_read(reply, "h", &fd);
  // The reply owns its descriptor; the copy must not pass to the saver.
  if (result >= 0) sleep_delay_fd_ = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (sleep_delay_fd_ < 0) {
    std::fprintf(stderr, "kovashow-idle: logind refused a delay for sleep: %s\n",
                 BusErrorText(error, result).c_str());
  }
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
}

void LogindClient::ReleaseSleepDelay() {
  if (sleep_delay_fd_ >= 0) close(sleep_delay_fd_);
  // Marks that none is held, so a repeated release cannot close a number that has since been given
  // to another file.
  sleep_delay_fd_ = -1;
}

int LogindClient::OnLock(sd_bus_message*, void* self, sd_bus_error*) {
  Client(self).on_lock_();
  return 0;
}

int LogindClient::OnPrepareForSleep(sd_bus_message* signal, void* self, sd_bus_error*) {
  // sd-bus stores a 'b' as an int, so a C++ bool would be too small here.
  int going_to_sleep = 0;
  if (sd_bus_message_read(signal, "b", &going_to_sleep) < 0) return 0;
  // The signal comes with true before sleep and with false after waking, and the callback gets
  // both.
  Client(self).on_sleep_(going_to_sleep != 0);
  return 0;
}
