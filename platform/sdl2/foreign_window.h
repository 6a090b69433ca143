// The X window a screen-saver host hands over, checked before SDL is given it: SDL cannot
// report a window that does not exist, as Xlib's default error handler ends the program with a
// raw protocol error instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The window `id` on the X display DISPLAY names, or its root window when `id` is 0. Empty,
// with a one-line reason in `error` (naming `source`, what named the window), when the display
// cannot be opened or has no such window.
std::optional<std::uintptr_t> FindForeignWindow(std::uintptr_t id, const std::string& source,
                                                std::string& error);
