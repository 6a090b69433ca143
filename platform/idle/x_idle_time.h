// The time since the last input, as the X server counts it through its screen-saver extension:
// any key or pointer input resets it, and so does a program that keeps the desktop awake (a
// video player resetting the server's screen saver, or suspending it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/idle/idle_source.h"

struct _XDisplay;

class XIdleTime final : public IdleSource {
 public:
  // Opens the display DISPLAY names. Check error() after construction.
  XIdleTime();
  ~XIdleTime() override;
  XIdleTime(const XIdleTime&) = delete;
  XIdleTime& operator=(const XIdleTime&) = delete;

  // Empty when it is usable; else why not, in one line.
  const std::string& error() const { return error_; }
  // The connection's file descriptor: readable when the server sends something or goes away.
  int fd() const override;
  // Reads what the server sent (nothing is asked for); ends the program when it went away.
  void drain() override;
  // Milliseconds since the last input.
  std::uint64_t idle_ms() override;
  void watch_for(std::uint64_t) override {}
  bool notifies() const override { return false; }

 private:
  _XDisplay* display_ = nullptr;
  std::string error_;
};
