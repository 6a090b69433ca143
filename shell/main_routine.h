// The module's main routine (WinMain, declared by the platform's entry) and its two modes:
// the full-screen saver window with its message loop, and the configuration dialog.
//
// WinMain records the instance, registers with the pen extension when there is one, loads the
// application name, registers the help message and installs the F1 hook, then runs saver mode
// for a command line of "/s", "-s" or "s" and set-up mode otherwise ("/c", "-c" or "c" with the
// active window as the dialog's owner, anything else without one), the whole line compared
// without regard to case. It undoes the pen registration and removes the hook on every way
// out (no hook is installed when the help message or the hook's procedure instance cannot be
// had). Exit code: in saver mode the quit message's code (0) or 0 when no window was made; in
// set-up mode RunConfigureDialog's result.
#pragma once

#include "platform/types.h"

// The class of the saver window.
inline constexpr char kSaverWindowClass[] = "WindowsScreenSaverClass";
// The module's icon.
inline constexpr WORD kSaverIconId = 100;

// Registers the saver window class and creates the screen-sized topmost popup SaverWindow.
// Returns 1 when the window exists; 0 when `previous` is another running instance (nothing is
// registered or made then), or the class or the window could not be made.
INT CreateSaverWindow(HINSTANCE instance, HINSTANCE previous);

// Runs the configuration dialog, owned by the window active now when `with_owner` is set.
// Returns 0 when no procedure instance of the dialog procedure could be made, else 1 whatever
// the dialog answered. Sets SaverWindow to none before the dialog runs.
INT RunConfigureDialog(HINSTANCE instance, BOOL with_owner);
