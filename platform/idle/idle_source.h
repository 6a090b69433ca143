// Where kovashow-idle learns how long the desktop has gone without input: the X server's
// screen-saver extension, or on Wayland the compositor's idle notification.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class IdleSource {
 public:
  virtual ~IdleSource() = default;

  // Readable when the source has something to say (or its display went away).
  virtual int fd() const = 0;
  // Reads what came; ends the program when the display went away.
  virtual void drain() = 0;
  // Milliseconds since the last input. A notifying source knows only whether the timeout set
  // with watch_for has passed: it answers 0 before, and the timeout plus the time since after.
  virtual std::uint64_t idle_ms() = 0;
  // The timeout that matters now; a notifying source asks to be told when it passes.
  virtual void watch_for(std::uint64_t timeout_ms) = 0;
  // True when fd() becomes readable as the timeout passes and as input comes after it, so the
  // caller sleeps until then instead of counting the time itself.
  virtual bool notifies() const = 0;
};

// The source for the desktop that is there: on Wayland (WAYLAND_DISPLAY) the compositor's
// idle notification where offered (WaylandIdleTime), else GNOME's idle monitor on the session
// bus (GnomeIdleTime), else the X server (DISPLAY). Null, with the reason in one
// line, when neither can tell the idle time.
std::unique_ptr<IdleSource> OpenIdleSource(std::string& error);
