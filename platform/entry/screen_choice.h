// Which desktop screen the saver and its dialogs get. On a Wayland desktop (WAYLAND_DISPLAY set)
// the saver gets the Wayland screen, which locks the session or covers every output; so do the
// dialogs and KOVASHOW_WINDOWED's window when there is no X display. The SDL2 screen (X11,
// also Xwayland) serves the rest: the dialogs' window where an X display is there (where they
// are at home), a host's X window, a compositor that lacks what the Wayland screen needs, and
// KOVASHOW_DESKTOP=x11. SDL's own Wayland driver is never used: its keyboard code crashes on
// compositors that change the keymap (sway 1.10 with a virtual keyboard).
#pragma once

#include <memory>
#include <string>

#include "platform/screen/desktop_screen.h"

struct ScreenChoice {
  std::unique_ptr<Screen> screen;  // null when none could be had
  std::string error;               // why, in one line
  int exit_code = 1;               // the program's exit code when there is no screen
};

// Opens the desktop screen for `use`; `locks` says whether the saver ends only with a password
// (then the Wayland screen locks the session). Reads WAYLAND_DISPLAY and KOVASHOW_DESKTOP
// ("x11", "wayland", or unset for the choice above; anything else is refused).
ScreenChoice ChooseDesktopScreen(DesktopUse use, const HostWindow& host, bool locks);
