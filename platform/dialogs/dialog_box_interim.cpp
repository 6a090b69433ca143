#include "platform/user.h"

// Interim, until the dialog manager lands: no dialog can be created.
INT DialogBox(HINSTANCE, LPCSTR, HWND, DLGPROC) { return -1; }
