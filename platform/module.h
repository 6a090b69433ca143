// The module's entry points, which the program entry (platform/entry/) calls: whether a command
// line runs it full screen and whether the saver asks for a password, asked before any screen is
// opened; its resources; and the main routine, called after that.
#pragma once

#include "platform/resources.h"
#include "platform/types.h"

// The module's string table, dialog templates, icons and definition (resources/).
const ModuleResources& ModuleResourceTable();

// `instance` is the module's instance handle; `previous` another running instance of the saver
// (same user, same Windows directory), 0 when none runs; `command_line` the whole argument text
// after the program's name, arguments joined by single blanks; `show` the show command
// (SW_SHOWNORMAL). The result is the program's exit code.
INT WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, INT show);

// TRUE when `command_line` (as WinMain will get it; null counts as empty) runs the saver itself,
// which takes the whole screen; FALSE when it runs the set-up dialogs, which want an ordinary
// window on the desktop. Needs nothing installed or registered.
BOOL ModuleRunsFullScreen(LPCSTR command_line);

// Called once before the screen opens, with the command line WinMain will get: the saver's
// command line starts unpacking its first picture while the screen starts. Needs nothing
// installed or registered.
void ModuleStartsUp(LPCSTR command_line);

// TRUE when the saver's settings (read through the module's registered resources, `instance`)
// turn password protection on: the saver then ends only with the password, and the program
// entry asks the desktop for a screen that locks the session where the desktop can.
BOOL ModuleAsksForPassword(HINSTANCE instance);
