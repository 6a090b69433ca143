// The X11 side of SDL's windows, for what SDL itself does not offer.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

// The X window behind an SDL window, with its display in `display`; 0 when it is not an X11
// window (Wayland) or there is none.
Window XWindowOf(SDL_Window* window, Display** display);
