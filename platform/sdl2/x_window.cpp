/*
 * Reads X11 handles out of SDL's window information.
 */
#include "platform/sdl2/x_window.h"

Window XWindowOf(SDL_Window* window, Display** display) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo checks this version, so it must be set first.
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return 0;
  }
  *display = info.info.x11.display;
  return info.info.x11.window;
}
