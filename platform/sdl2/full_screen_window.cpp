#include "platform/sdl2/full_screen_window.h"

#include <X11/Xatom.h>

#include "platform/sdl2/x_window.h"

bool AskForFullScreenOnShow(SDL_Window* window) {
  Display* display = nullptr;
  const Window x_window = XWindowOf(window, &display);
  if (x_window == 0) return false;
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  // Added to the states SDL has set from the window's flags (above the others, no taskbar).
  XChangeProperty(display, x_window, state, XA_ATOM, 32, PropModeAppend,
                  reinterpret_cast<const unsigned char*>(&full_screen), 1);
  XFlush(display);
  return true;
}
