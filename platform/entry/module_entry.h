// The module's main routine, defined by the module (shell/) and called by the program entry
// (platform/entry/) once the screen is installed and the module's resources are registered.
#pragma once

#include "platform/types.h"

// `instance` is the module's instance handle; `previous` another running instance of the saver
// (same user, same Windows directory), 0 when none runs; `command_line` the whole argument text
// after the program's name, arguments joined by single blanks; `show` the show command
// (SW_SHOWNORMAL). The result is the program's exit code.
INT WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, INT show);
