// The command lines with which a screen-saver host (XScreenSaver) runs a display mode:
// "--root", to draw into the host's window (XSCREENSAVER_WINDOW) or else the root window, and
// "--window-id ID", to draw into that window (its preview pane, whose command line may carry
// both: the window id then wins). The entry runs the saver for them, drawing there, instead of
// taking them as the "anything else" that opens the set-up dialog; every other command line
// goes to the module unchanged.
#pragma once

#include <optional>
#include <string_view>

#include "platform/screen/desktop_screen.h"

// The host's window that `command_line` (the argument text, joined by blanks) names, or empty
// when it holds anything but those two options, each at most once, and the window id.
std::optional<HostWindow> ReadHostCommandLine(std::string_view command_line);
