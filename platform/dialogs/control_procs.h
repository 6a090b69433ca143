// The window procedures of the control classes, for their registration.
#pragma once

#include "platform/types.h"

namespace dialog_manager {

LRESULT ButtonProc(HWND button, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT StaticProc(HWND control, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT EditProc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT DialogWindowProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace dialog_manager
