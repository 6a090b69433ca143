// The saver's set-up dialog (template 2003) and the step run just before it is created.
#pragma once

#include "platform/types.h"

// The dialog procedure of the configuration dialog.
BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Does nothing and answers TRUE; the dialog runs only when it does.
BOOL PrepareDialogClasses(HINSTANCE instance);
