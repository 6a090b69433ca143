/*
 * Keeps one sd-bus connection for a poll loop and turns its state into a poll entry and a timeout.
 * A null `bus_` marks the lack of a connection, whether opening failed or process() closed it
 * later; poll_entry, wait_ms and process test for it, so the loop can go on calling them. Nothing
 * here reconnects.
 */
#include "platform/idle/bus_connection.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/idle/monotonic_clock.h"

namespace {

const char* BusName(BusKind kind) { return kind == BusKind::Session ? "session" : "system"; }

}  // namespace

std::string BusErrorText(int negative_errno) { return std::strerror(-negative_errno); }

std::string BusErrorText(const sd_bus_error& error, int result) {
  return error.message != nullptr ? error.message : BusErrorText(result);
}

BusConnection::BusConnection(BusKind kind) : kind_(kind) {
  const int result = kind == BusKind::Session ? sd_bus_open_user(&bus_) : sd_bus_open_system(&bus_);
  if (result < 0) {
    bus_ = nullptr;
    // sd-bus says "no medium" when it finds no address to try.
    error_ = std::string("no ") + BusName(kind) + " bus (" +
             (result == -ENOMEDIUM ? std::string("no address for it") : BusErrorText(result)) + ")";
  }
}

BusConnection::~BusConnection() { sd_bus_flush_close_unref(bus_); }

pollfd BusConnection::poll_entry() const {
  if (bus_ == nullptr) return {-1, 0, 0};
  const int events = sd_bus_get_events(bus_);
  // If sd-bus cannot name its events, input is still watched for.
  return {sd_bus_get_fd(bus_), static_cast<short>(events < 0 ? POLLIN : events), 0};
}

int BusConnection::wait_ms() const {
  std::uint64_t until_us = UINT64_MAX;
  if (bus_ == nullptr || sd_bus_get_timeout(bus_, &until_us) < 0 || until_us == UINT64_MAX) {
    return -1;
  }
  const std::uint64_t now_us = MonotonicNowUs();
  if (until_us <= now_us) return 0;
  // sd-bus gives an absolute monotonic time in microseconds. The rest is rounded up, so 1 us left
  // waits 1 ms; rounding down would return 0 and make the loop spin until the time came.
  return static_cast<int>(std::min<std::uint64_t>((until_us - now_us + 999) / 1000, INT_MAX));
}

void BusConnection::process() {
  if (bus_ == nullptr) return;
  int result = 0;
  while ((result = sd_bus_process(bus_, nullptr)) > 0) {
  }
  if (result < 0) Close(BusErrorText(result));
}

void BusConnection::Close(const std::string& why) {
  std::fprintf(stderr, "kovashow-idle: the %s bus went away (%s)\n", BusName(kind_), why.c_str());
  error_ = std::string("the ") + BusName(kind_) + " bus went away";
  sd_bus_flush_close_unref(bus_);
  // Makes later process() calls return at once, so the message is printed once, and leaves the
  // destructor nothing to release.
  bus_ = nullptr;
}
