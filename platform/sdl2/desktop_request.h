// What kind of desktop screen the environment asks for, read before any display is opened so
// that a missing or mistyped setting fails at once with a clear line instead of inside SDL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/screen/desktop_screen.h"

// The environment variables that decide the screen. An unset variable is empty.
struct DesktopEnvironment {
  std::string display;              // DISPLAY
  std::string wayland_display;      // WAYLAND_DISPLAY
  std::string windowed;             // KOVASHOW_WINDOWED, "WIDTHxHEIGHT"
  std::string xscreensaver_window;  // XSCREENSAVER_WINDOW, the X window id to draw into
  HostWindow host;                  // from the command line

  static DesktopEnvironment FromProcess(const HostWindow& host);
};

struct DesktopRequest {
  enum class Mode {
    FullScreen,  // the primary display, every other display covered in black; input grabbed
    Windowed,    // an ordinary window of width x height; nothing grabbed
    Foreign      // inside the X window foreign_window (the host program holds the input)
  };
  Mode mode = Mode::FullScreen;
  int width = 0;   // Windowed only
  int height = 0;  // Windowed only
  std::uintptr_t foreign_window = 0;  // Foreign only; 0 is the root window
  std::string foreign_source;         // what named it, for messages: "--window-id", "--root"
                                      // or "XSCREENSAVER_WINDOW"
  // Foreign only: the host holds the input, so the screen reports none. So for the saver, whose
  // host stops it with a signal; the set-up dialogs in a foreign window still take input.
  bool host_holds_input = false;
  // The title of a window of our own (FullScreen, Windowed): what the window is for.
  std::string title;
  // SDL's video driver for the display that is there: "x11" when DISPLAY names one (also
  // under a Wayland desktop, whose X server runs the saver as it runs X programs), else
  // "wayland". SDL_VIDEODRIVER, when set, overrides it.
  std::string video_driver;
};

// The largest window side accepted: the platform's coordinates are signed 16-bit.
inline constexpr int kMaxScreenSide = 32767;

// The set-up window: the original platform's smallest desktop, which every dialog of the module
// fits as its template places it (the set-up dialog ends at about (395, 297) with its frame, the
// change-password dialog opens over it, message boxes are centred).
inline constexpr int kDialogsWindowWidth = 640;
inline constexpr int kDialogsWindowHeight = 480;
inline constexpr char kSaverTitle[] = "kovashow";
inline constexpr char kDialogsTitle[] = "kovashow set-up";

// The request the environment makes for `use`: the host's window from the command line (its id
// read as XSCREENSAVER_WINDOW's is; --root is XSCREENSAVER_WINDOW when that is set, else the
// root window) wins over XSCREENSAVER_WINDOW, which wins over KOVASHOW_WINDOWED,
// which wins over the use's own screen (full screen for the saver, a window of
// kDialogsWindowWidth x kDialogsWindowHeight for the dialogs); the title is kSaverTitle or
// kDialogsTitle. Empty, with a one-line reason in `error`, when there is no display at
// all (neither DISPLAY nor WAYLAND_DISPLAY) or a variable does not parse: KOVASHOW_WINDOWED must
// be two decimal numbers 1..32767 joined by 'x'; XSCREENSAVER_WINDOW a non-zero window id in
// decimal or 0x-hexadecimal, and it needs an X display (DISPLAY).
std::optional<DesktopRequest> ReadDesktopRequest(const DesktopEnvironment& environment,
                                                 DesktopUse use, std::string& error);
