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

// A screen-saver host's window for the saver to draw into, named on the command line as such
// hosts name it: "--root" (the host's own window, XSCREENSAVER_WINDOW, else the root window) or
// "--window-id ID".
struct HostWindow {
  bool root = false;
  std::string window_id;  // the ID after --window-id, as given; empty when not given
};

// Opens the desktop screen for `use`: inside the window `host` names, else inside the window
// named by XSCREENSAVER_WINDOW, else a window of KOVASHOW_WINDOWED=WIDTHxHEIGHT, else, for the
// saver, full screen on the primary display and, for the dialogs, a 640 x 480 window titled
// "kovashow set-up" that takes the keyboard focus. Inside a host's window the screen reports no
// input: the host holds it. Null, with a one-line reason in `error`, when there is no display
// to open, a variable does not parse or the window named does not exist; for the saver full
// screen also when the keyboard and the pointer cannot be held (another program holds either),
// and then with `input_refused` set.
std::unique_ptr<Screen> CreateDesktopScreen(DesktopUse use, const HostWindow& host,
                                            std::string& error, bool& input_refused);

// The saver's exit code when it could not hold the input because another program holds it (the
// keyboard or the pointer on X11, the session lock on Wayland): it showed nothing.
inline constexpr int kInputNotHeldExit = 4;
