// Where the desktop's pointer is right now.
#pragma once

#include <SDL.h>

#include <optional>

// The pointer's position relative to `window`'s top left corner, asked of the display server
// at this moment (SDL's own idea of it follows only the motion events it has read). Empty when
// the display cannot be asked, as under Wayland, which shows a program the pointer only over
// its own windows.
std::optional<SDL_Point> PointerInWindow(SDL_Window* window);
