/*
 * Keeps one X connection and asks its screen-saver extension for the idle time. The constructor
 * ends with either an open display_ or a text in error_; the other calls use display_ unchecked,
 * so they may be made only while error() is empty.
 */
#include "platform/idle/x_idle_time.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <cstdlib>

namespace {

int DisplayGone(Display*) {
  std::fprintf(stderr, "kovashow-idle: the X display went away; ending\n");
  std::exit(1);
}

}  // namespace

XIdleTime::XIdleTime() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    error_ = "no X display (DISPLAY is unset); run it in a desktop session";
    return;
  }
  display_ = XOpenDisplay(name);
  if (display_ == nullptr) {
    error_ = std::string("cannot open the X display \"") + name + "\"";
    return;
  }
  int event_base = 0, error_base = 0;
  if (!XScreenSaverQueryExtension(display_, &event_base, &error_base)) {
    error_ = std::string("the X display \"") + name +
             "\" has no screen-saver extension (MIT-SCREEN-SAVER) to tell the idle time";
    XCloseDisplay(display_);
    display_ = nullptr;
    return;
  }
  // The handler applies to the whole process, not just this connection.
  XSetIOErrorHandler(DisplayGone);
}

XIdleTime::~XIdleTime() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

int XIdleTime::fd() const { return ConnectionNumber(display_); }

// The events are discarded; left unread, they would make every poll on fd() return at once.
void XIdleTime::drain() {
  // XPending reads the socket; at its end the I/O error handler runs.
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
  }
}

std::uint64_t XIdleTime::idle_ms() {
  // Zeroed so that a query that fills in nothing reads as 0 ms, as if input had just come.
  XScreenSaverInfo info{};
  XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), &info);
  return info.idle;
}
