// Values shared by the whole module, set at start-up and read by every subsystem.
#pragma once

#include "platform/types.h"

// The module's instance handle, recorded first by the main routine; used to load the icon, the
// strings and the dialogs and to make procedure instances.
extern HINSTANCE SaverInstance;

// String 1007: the section of the saver's own settings in "control.ini" and the name under
// which SaverHelpMessage is registered.
inline constexpr int kSaverAppNameSize = 40;
extern char SaverAppName[kSaverAppNameSize];

// The registered message that asks for help (posted by the F1 hook); 0 when registration failed.
extern UINT SaverHelpMessage;

// The full-screen saver window; none in set-up mode.
extern HWND SaverWindow;

// Used in turn for the picture file's path, the title and the banner, and the saver's own path
// in the configuration dialog; the slide show and the dialog never run in the same module run.
inline constexpr int kSharedTextBufferSize = 1024;
extern char SharedTextBuffer[kSharedTextBufferSize];
