#include "settings/configure_dialog.h"

// Interim, until the configuration dialog lands.
BOOL SCREENSAVERCONFIGUREDIALOG(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
BOOL PrepareDialogClasses(HINSTANCE) { return TRUE; }
