/*
 * Asks the X server for a size, starting from the whole screen and narrowing it to the primary
 * monitor when RandR can name one. A failed RandR step leaves the screen size standing.
 */
#include "tools/cbmtool/display_size.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>

std::optional<std::pair<int, int>> PrimaryDisplaySize() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return std::nullopt;
  Display* display = XOpenDisplay(name);
  if (display == nullptr) return std::nullopt;
  const int screen = DefaultScreen(display);
  std::pair<int, int> size{DisplayWidth(display, screen), DisplayHeight(display, screen)};
  const Window root = RootWindow(display, screen);
  // The Current variant returns what the server already knows, without a slow probe of the
  // hardware.
  if (XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root)) {
    const RROutput primary = XRRGetOutputPrimary(display, root);
    XRROutputInfo* output = primary != 0 ? XRRGetOutputInfo(display, resources, primary) : nullptr;
    // An output without a CRTC is switched off and has no size.
    if (output != nullptr && output->crtc != 0) {
      if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, output->crtc)) {
        if (crtc->width > 0 && crtc->height > 0) {
          size = {static_cast<int>(crtc->width), static_cast<int>(crtc->height)};
        }
        XRRFreeCrtcInfo(crtc);
      }
    }
    if (output != nullptr) XRRFreeOutputInfo(output);
    XRRFreeScreenResources(resources);
  }
  XCloseDisplay(display);
  return size;
}
