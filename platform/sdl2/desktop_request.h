// What kind of desktop screen the environment asks for, read before any display is opened so
// that a missing or mistyped setting fails at once with a clear line instead of inside SDL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The environment variables that decide the screen. An unset variable is empty.
struct DesktopEnvironment {
  std::string display;              // DISPLAY
  std::string wayland_display;      // WAYLAND_DISPLAY
  std::string windowed;             // KOVASHOW_WINDOWED, "WIDTHxHEIGHT"
  std::string xscreensaver_window;  // XSCREENSAVER_WINDOW, the X window id to draw into

  static DesktopEnvironment FromProcess();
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
  std::uintptr_t foreign_window = 0;
  // SDL's video driver for the display that is there: "x11" when DISPLAY names one (also
  // under a Wayland desktop, whose X server runs the saver as it runs X programs), else
  // "wayland". SDL_VIDEODRIVER, when set, overrides it.
  std::string video_driver;
};

// The largest window side accepted: the platform's coordinates are signed 16-bit.
inline constexpr int kMaxScreenSide = 32767;

// The request the environment makes: XSCREENSAVER_WINDOW wins over KOVASHOW_WINDOWED, which
// wins over full screen. Empty, with a one-line reason in `error`, when there is no display at
// all (neither DISPLAY nor WAYLAND_DISPLAY) or a variable does not parse: KOVASHOW_WINDOWED must
// be two decimal numbers 1..32767 joined by 'x'; XSCREENSAVER_WINDOW a non-zero window id in
// decimal or 0x-hexadecimal, and it needs an X display (DISPLAY).
std::optional<DesktopRequest> ReadDesktopRequest(const DesktopEnvironment& environment,
                                                 std::string& error);
