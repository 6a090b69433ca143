/*
 * Asks the X server for the pointer through the X window behind an SDL window.
 */
#include "platform/sdl2/pointer_query.h"

#include "platform/sdl2/x_window.h"

std::optional<SDL_Point> PointerInWindow(SDL_Window* window) {
  Display* display = nullptr;
  const Window x_window = XWindowOf(window, &display);
  if (x_window == 0) return std::nullopt;
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0, x = 0, y = 0;
  unsigned int buttons = 0;
  // Xlib wants every output; only x and y, relative to x_window, are used.
  if (!XQueryPointer(display, x_window, &root, &child, &root_x, &root_y,
                     &x, &y, &buttons)) {
    return std::nullopt;  // the pointer is on another X screen
  }
  return SDL_Point{x, y};
}
