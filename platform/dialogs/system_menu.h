// The system menu of the windows that have one (WS_SYSMENU): its items as GetSystemMenu and
// EnableMenuItem see them, and the popup that Alt+Space or a click on the system-menu box opens.
//
// Each window starts with the default menu; GetSystemMenu(window, FALSE) gives the window its
// own copy to change, GetSystemMenu(window, TRUE) throws the copy away. Choosing an enabled
// item posts WM_SYSCOMMAND with its command to the window.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace dialog_manager {

inline constexpr char kMenuPopupClass[] = "SystemMenuPopup";

struct MenuItem {
  UINT command = 0;     // 0: a separator line
  std::string text;     // '&' marks the mnemonic; a tab starts the right-aligned key name
  UINT state = MF_ENABLED;  // MF_GRAYED and MF_DISABLED
};

// The items the window's menu shows now: its own copy, or the default items.
std::vector<MenuItem> SystemMenuItems(HWND window);
// Drops the window's own copy (a window that goes, or a new one that reuses its handle).
void ForgetSystemMenu(HWND window);

// The handler that the window system calls for SC_KEYMENU and SC_MOUSEMENU: opens the popup
// below the system-menu box and runs it until an item is chosen or the menu is closed
// (Escape, Alt, a click elsewhere). Alt pressed and released alone opens nothing.
void OpenSystemMenu(HWND window, WPARAM command, LPARAM lparam);
LRESULT MenuPopupProc(HWND popup, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace dialog_manager
