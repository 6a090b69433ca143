#include "platform/sdl2/pointer_query.h"

#include <SDL_syswm.h>

std::optional<SDL_Point> PointerInWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0, x = 0, y = 0;
  unsigned int buttons = 0;
  if (!XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &root_x, &root_y,
                     &x, &y, &buttons)) {
    return std::nullopt;  // the pointer is on another X screen
  }
  return SDL_Point{x, y};
}
