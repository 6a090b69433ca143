/*
 * Holds the window system's one State and answers what the other code asks of it: which window a
 * handle names, where it lies on the screen, whether it is shown or enabled. A window stores its
 * rectangle relative to its parent's client area, so WindowScreenRect and ClientScreenRect call
 * each other up the parent chain to get screen positions. Handles are resolved through find, whose
 * null for handle 0 or a vanished window also ends these climbs. Subtract supplies the region
 * arithmetic for clipping, and ResetState puts the State back to its beginning.
 */
#include "platform/user/window_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/diagnostics.h"

namespace window_system {

State& state() {
  static State the_state;
  return the_state;
}

// The pointer holds until that window is erased from the table; adding or removing others does not
// move it.
Window* find(HWND handle) {
  if (handle == 0) return nullptr;
  auto& windows = state().windows;
  auto it = windows.find(handle);
  return it == windows.end() ? nullptr : it->second.get();
}

Screen& screen() {
  Screen* active = ActiveScreen();
  if (!active) {
    std::fprintf(stderr, "kovashow: no screen is installed for the window system\n");
    std::exit(2);
  }
  return *active;
}

// A top-level window has parent 0 and is in screen coordinates already. A child at 10,10,50,30
// under a client area starting at 101,120 comes out as 111,130,151,150.
RECT WindowScreenRect(const Window& window) {
  RECT r = window.rect;
  if (const Window* parent = find(window.parent)) {
    RECT client = ClientScreenRect(*parent);
    r = ShiftedRect(r, client.left, client.top);
  }
  return r;
}

RECT ClientScreenRect(const Window& window) {
  RECT r = WindowScreenRect(window);
  FrameInsets f = FrameOf(window.style, window.ex_style);
  r.left = static_cast<INT>(r.left + f.left);
  r.top = static_cast<INT>(r.top + f.top);
  // Insets larger than the window give an empty client area, not an inverted one: at 0,0 and 10
  // high, with a top inset of 20, top and bottom both become 20.
  r.right = static_cast<INT>(std::max<int>(r.left, r.right - f.right));
  r.bottom = static_cast<INT>(std::max<int>(r.top, r.bottom - f.bottom));
  return r;
}

RECT ClientRectOf(const Window& window) {
  RECT r = ClientScreenRect(window);
  return Rect(0, 0, r.right - r.left, r.bottom - r.top);
}

bool IsTopLevel(const Window& window) { return (window.style & WS_CHILD) == 0; }

bool IsShown(const Window& window) {
  for (const Window* w = &window; w; w = find(w->parent)) {
    if ((w->style & WS_VISIBLE) == 0) return false;
  }
  return true;
}

bool IsEnabledForInput(const Window& window) {
  for (const Window* w = &window; w; w = find(w->parent)) {
    if (w->style & WS_DISABLED) return false;
  }
  return true;
}

HWND TopLevelOf(HWND handle) {
  Window* w = find(handle);
  while (w && !IsTopLevel(*w)) {
    Window* parent = find(w->parent);
    if (!parent) break;
    w = parent;
  }
  return w ? w->handle : 0;
}

bool IsSelfOrDescendant(HWND handle, HWND ancestor) {
  if (ancestor == 0) return false;
  for (Window* w = find(handle); w; w = find(w->parent)) {
    if (w->handle == ancestor) return true;
  }
  return false;
}

// Each rectangle leaves up to four pieces. 0,0,100,100 less 20,20,60,60 gives 0,0,100,20 above,
// 0,60,100,100 below, 0,20,20,60 at the left and 60,20,100,60 at the right.
std::vector<RECT> Subtract(const std::vector<RECT>& region, const RECT& cut) {
  std::vector<RECT> out;
  for (const RECT& r : region) {
    RECT overlap = IntersectRects(r, cut);
    if (IsEmptyRect(overlap)) {
      out.push_back(r);
      continue;
    }
    // Bands above and below the overlap span the whole width; the sides fill its height.
    if (r.top < overlap.top) out.push_back(RECT{r.left, r.top, r.right, overlap.top});
    if (overlap.bottom < r.bottom) out.push_back(RECT{r.left, overlap.bottom, r.right, r.bottom});
    if (r.left < overlap.left)
      out.push_back(RECT{r.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < r.right)
      out.push_back(RECT{overlap.right, overlap.top, r.right, overlap.bottom});
  }
  return out;
}

void ResetState() {
  State& s = state();
  // The counts are given back while the tables still have their sizes; replacing the State frees
  // the objects without counting them.
  for (std::size_t i = 0; i < s.windows.size(); ++i) CountObjectReleased(ObjectKind::Window);
  for (std::size_t i = 0; i < s.timers.size(); ++i) CountObjectReleased(ObjectKind::Timer);
  for (std::size_t i = 0; i < s.msg_filter_hooks.size(); ++i) {
    CountObjectReleased(ObjectKind::Hook);
  }
  // The system-menu handler is code the dialog manager registered, not state: it stays.
  SystemMenuHandler menu_handler = s.system_menu_handler;
  s = State{};
  s.system_menu_handler = menu_handler;
}

}  // namespace window_system

void ResetWindowSystem() { window_system::ResetState(); }

void SetDispatchObserver(DispatchObserver observer) {
  window_system::state().dispatch_observer = std::move(observer);
}

void SetStarvationHandler(StarvationHandler handler) {
  window_system::state().starvation_handler = handler;
}

void SetSystemMenuHandler(SystemMenuHandler handler) {
  window_system::state().system_menu_handler = handler;
}

void* GetWindowCreateParams(HWND handle) {
  window_system::Window* w = window_system::find(handle);
  return w ? w->create_params : nullptr;
}

std::uint64_t CurrentTimeMs() {
  Screen* active = ActiveScreen();
  return active ? active->now_ms() : 0;
}
