// Which desktop screen the saver and its dialogs get: on a Wayland desktop (WAYLAND_DISPLAY set)
// the saver's own Wayland screen, which locks the session or overlays every output; the SDL2
// screen (X11, also Xwayland) for the dialogs, for a host's window, when the compositor lacks
// what the Wayland screen needs, and when KOVASHOW_DESKTOP=x11 asks for it.
#pragma once

#include <memory>
#include <string>

#include "platform/screen/desktop_screen.h"

// The exit code of a saver that found the session locked by another program.
inline constexpr int kSessionLockedElsewhereExit = 4;

struct ScreenChoice {
  std::unique_ptr<Screen> screen;  // null when none could be had
  std::string error;               // why, in one line
  int exit_code = 1;               // the program's exit code when there is no screen
};

// Opens the desktop screen for `use`; `locks` says whether the saver ends only with a password
// (then the Wayland screen locks the session). Reads WAYLAND_DISPLAY and KOVASHOW_DESKTOP
// ("x11", "wayland", or unset for the choice above; anything else is refused).
ScreenChoice ChooseDesktopScreen(DesktopUse use, const HostWindow& host, bool locks);
