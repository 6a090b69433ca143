/*
 * Sends one bad X request and syncs, so the refusal arrives before returning.
 */
#include "tests/e2e_saver/x_refusal.h"

#include <X11/Xlib.h>

bool MakeRefusedXRequest() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XMapWindow(display, 0x1fffffff);
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}
