// The screen for a person at a desktop, made by the SDL2 back end.
#pragma once

#include <memory>
#include <string>

#include "platform/screen/screen.h"

// Opens the desktop screen: full screen on the primary display, or a window of
// KOVASHOW_WINDOWED=WIDTHxHEIGHT, or inside the window named by XSCREENSAVER_WINDOW. Null, with
// a one-line reason in `error`, when there is no display to open.
std::unique_ptr<Screen> CreateDesktopScreen(std::string& error);
