/*
 * Keeps a map from menu handle to a window and its own item list, filled when GetSystemMenu is
 * first asked for a handle. A window without an entry gets the default list, so SystemMenuItems
 * needs no earlier call. EnableMenuItem changes the stored list in place, and the popup sees the
 * change the next time it reads the items.
 */
#include "platform/dialogs/system_menu.h"

#include <map>

#include "platform/user.h"

namespace dialog_manager {

namespace {

struct WindowMenu {
  HWND window = 0;
  std::vector<MenuItem> items;
};

std::map<HMENU, WindowMenu> menus;
HMENU last_menu = 0;

// The menus have handles of their own, apart from windows': from 0xE000 up.
constexpr HMENU kFirstMenuHandle = 0xE000;

std::vector<MenuItem> DefaultItems() { return {{SC_CLOSE, "&Close\tAlt+F4", MF_ENABLED}}; }

bool HasSystemMenu(HWND window) {
  return IsWindow(window) &&
         (static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & WS_SYSMENU) != 0;
}

HMENU MenuOf(HWND window) {
  for (const auto& [handle, menu] : menus) {
    if (menu.window == window) return handle;
  }
  return 0;
}

// Handles count up and wrap from 0xFFFF to 0xE000, skipping those still in the map.
HMENU NewMenuHandle() {
  do {
    last_menu = last_menu < kFirstMenuHandle || last_menu == 0xFFFF ? kFirstMenuHandle
                                                                     : static_cast<HMENU>(last_menu + 1);
  } while (menus.count(last_menu));
  return last_menu;
}

}  // namespace

std::vector<MenuItem> SystemMenuItems(HWND window) {
  const HMENU menu = MenuOf(window);
  return menu ? menus[menu].items : DefaultItems();
}

void ForgetSystemMenu(HWND window) {
  if (const HMENU menu = MenuOf(window)) menus.erase(menu);
}

}  // namespace dialog_manager

HMENU GetSystemMenu(HWND window, BOOL revert) {
  using namespace dialog_manager;
  if (revert) {
    ForgetSystemMenu(window);
    return 0;
  }
  if (!HasSystemMenu(window)) return 0;
  if (const HMENU menu = MenuOf(window)) return menu;
  const HMENU menu = NewMenuHandle();
  menus[menu] = WindowMenu{window, DefaultItems()};
  return menu;
}

BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags) {
  using namespace dialog_manager;
  auto found = menus.find(menu);
  if (found == menus.end()) return -1;
  std::vector<MenuItem>& items = found->second.items;
  MenuItem* item = nullptr;
  if (flags & MF_BYPOSITION) {
    if (id < items.size()) item = &items[id];
  } else {
    for (MenuItem& candidate : items) {
      // Separators have command 0 and are not matched by command, though they do count as
      // positions.
      if (candidate.command != 0 && candidate.command == id) item = &candidate;
    }
  }
  if (!item) return -1;
  const auto previous = static_cast<BOOL>(item->state);
  // The other flag bits are dropped: MF_BYPOSITION | MF_GRAYED stores just MF_GRAYED.
  item->state = flags & (MF_GRAYED | MF_DISABLED);
  return previous;
}
