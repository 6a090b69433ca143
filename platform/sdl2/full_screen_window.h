// The full-screen state of a saver's window, asked of the X window manager directly.
// Declared without Xlib's types, which clash with the platform's own names.
#pragma once

#include <SDL.h>

// Puts `window`, not yet shown, into the desktop's full-screen state as the window manager
// reads it when the window is mapped (the EWMH _NET_WM_STATE_FULLSCREEN). SDL's own full-screen
// state is asked of the window manager after mapping and waited for, a tenth of a second when
// no window manager answers, on opening and again on closing. False when the window is not an
// X11 one.
bool AskForFullScreenOnShow(SDL_Window* window);
