// The screen for a person at a desktop, made by the SDL2 back end.
#pragma once

#include <memory>
#include <string>

#include "platform/screen/screen.h"

// What the module will show on the desktop screen.
enum class DesktopUse {
  Saver,    // the saver itself: the whole primary display, the input held
  Dialogs,  // the set-up dialogs: an ordinary desktop window that holds them, nothing held
};

// Opens the desktop screen for `use`: inside the window named by XSCREENSAVER_WINDOW, else a
// window of KOVASHOW_WINDOWED=WIDTHxHEIGHT, else, for the saver, full screen on the primary
// display and, for the dialogs, a 640 x 480 window titled "kovashow set-up" that takes the
// keyboard focus. Null, with a one-line reason in `error`, when there is no display to open or
// a variable does not parse.
std::unique_ptr<Screen> CreateDesktopScreen(DesktopUse use, std::string& error);
