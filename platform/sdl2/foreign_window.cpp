/*
 * Checks a window id over a short-lived X connection of its own, separate from SDL's. A failed
 * request reaches the code through a flag that the temporary error handler sets.
 */
#include "platform/sdl2/foreign_window.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace {

// Xlib calls its error handler for a failed request; this one only notes that one failed.
bool request_failed = false;
int NoteFailure(Display*, XErrorEvent*) {
  request_failed = true;
  return 0;
}

std::string Hex(std::uintptr_t id) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(id));
  return text;
}

}  // namespace

std::optional<std::uintptr_t> FindForeignWindow(std::uintptr_t id, const std::string& source,
                                                std::string& error) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    error = "cannot open the X display";
    return std::nullopt;
  }
  const Window window = id == 0 ? DefaultRootWindow(display) : static_cast<Window>(id);
  XSync(display, False);
  request_failed = false;
  // The handler belongs to the whole process, not to this connection, so the previous one must be
  // put back on every path after this.
  XErrorHandler previous = XSetErrorHandler(NoteFailure);
  XWindowAttributes attributes;
  const Status found = XGetWindowAttributes(display, window, &attributes);
  // Waits for the server, so that a late error still meets NoteFailure.
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  if (found == 0 || request_failed) {
    error = "there is no window " + Hex(id) + " (" + source + ") on it";
    return std::nullopt;
  }
  return static_cast<std::uintptr_t>(window);
}
