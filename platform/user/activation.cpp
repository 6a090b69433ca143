// Activation, focus and capture, in the order the platform sends their messages:
//   losing:  WM_NCACTIVATE(0), WM_ACTIVATE(WA_INACTIVE), then WM_ACTIVATEAPP(0) when activation
//            leaves the program;
//   gaining: WM_ACTIVATEAPP(1) when it comes from another program, WM_NCACTIVATE(1),
//            WM_ACTIVATE(WA_ACTIVE or WA_CLICKACTIVE), and the focus (DefWindowProc).
// A window that answers 0 to WM_NCACTIVATE(0) keeps the activation while it stays visible and
// enabled, unless the module itself takes the window away (hide, disable, destroy).
#include <algorithm>

#include "platform/user.h"
#include "platform/user/window_state.h"

using namespace window_system;

namespace {

bool IsTopmostBand(const Window& w) {
  for (const Window* t = &w; t; t = find(t->owner)) {
    if (t->ex_style & WS_EX_TOPMOST) return true;
  }
  return false;
}

void SendToAllTopLevel(UINT message, WPARAM wparam) {
  std::vector<HWND> all = state().top_level;
  for (HWND h : all) {
    if (find(h)) SendMessage(h, message, wparam, 0);
  }
}

bool CanTakeActivation(const Window& w, HWND going) {
  return IsTopLevel(w) && IsShown(w) && IsEnabledForInput(w) && !w.destroying &&
         w.handle != going;
}

HWND ChangeFocus(HWND target) {
  State& s = state();
  HWND old = s.focus;
  if (old == target) return old;
  s.focus = target;
  if (old && find(old)) SendMessage(old, WM_KILLFOCUS, target, 0);
  if (target && s.focus == target && find(target)) SendMessage(target, WM_SETFOCUS, old, 0);
  return old;
}

}  // namespace

namespace window_system {

void BringToTop(HWND handle) {
  State& s = state();
  Window* w = find(handle);
  if (!w || !IsTopLevel(*w)) return;
  auto& z = s.top_level;
  auto at_before = std::find(z.begin(), z.end(), handle);
  std::vector<HWND> above_before(z.begin(), at_before);
  z.erase(std::remove(z.begin(), z.end(), handle), z.end());
  auto at = z.begin();
  if (!IsTopmostBand(*w)) {
    at = std::find_if(z.begin(), z.end(), [](HWND h) {
      Window* other = find(h);
      return other && !IsTopmostBand(*other);
    });
  }
  z.insert(at, handle);
  // What the windows it now rises above covered must be drawn again.
  if (IsShown(*w)) {
    RECT mine = WindowScreenRect(*w);
    auto now_at = std::find(z.begin(), z.end(), handle);
    std::vector<HWND> below_now(now_at + 1, z.end());
    for (HWND other : above_before) {
      Window* o = find(other);
      if (!o || !(o->style & WS_VISIBLE)) continue;
      if (std::find(below_now.begin(), below_now.end(), other) == below_now.end()) continue;
      RECT overlap = IntersectRects(mine, WindowScreenRect(*o));
      if (!IsEmptyRect(overlap)) InvalidateScreenArea(*w, overlap);
    }
  }
  // Windows it owns stay above it, in their order: the lowest is raised first.
  std::vector<HWND> owned;
  for (auto it = z.rbegin(); it != z.rend(); ++it) {
    if (Window* o = find(*it); o && o->owner == handle) owned.push_back(*it);
  }
  for (HWND o : owned) BringToTop(o);
}

bool Activate(HWND handle, ActivationCause cause) {
  State& s = state();
  if (handle != 0) {
    if (!find(handle)) return false;
    handle = TopLevelOf(handle);
  }
  if (s.active == handle) {
    BringToTop(handle);
    EraseNow();
    return true;
  }
  HWND old = s.active;
  if (old) {
    LRESULT agreed = SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    Window* o = find(old);
    bool forced = cause == ActivationCause::Forced;
    if (agreed == 0 && !forced && o && !o->destroying && IsShown(*o) && IsEnabledForInput(*o)) {
      return false;
    }
    if (s.active != old) return s.active == handle;  // activation moved meanwhile
    if (find(old)) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(handle, 0));
    if (handle == 0) {
      s.active = 0;
      s.app_active = false;
      SendToAllTopLevel(WM_ACTIVATEAPP, FALSE);
      ChangeFocus(0);
      return true;
    }
  }
  if (handle == 0 || !find(handle)) return handle == 0;
  s.active = handle;
  s.last_active = handle;
  BringToTop(handle);
  if (!s.app_active) {
    s.app_active = true;
    SendToAllTopLevel(WM_ACTIVATEAPP, TRUE);
  }
  if (s.active == handle) SendMessage(handle, WM_NCACTIVATE, TRUE, 0);
  if (s.active == handle) {
    WPARAM how = cause == ActivationCause::Click ? WA_CLICKACTIVE : WA_ACTIVE;
    SendMessage(handle, WM_ACTIVATE, how, MAKELPARAM(old, 0));
  }
  // A window that took no focus on activation leaves none elsewhere: keys go to it then.
  if (s.active == handle && !IsSelfOrDescendant(s.focus, handle)) ChangeFocus(0);
  EraseNow();  // what rising to the top uncovered
  return true;
}

void MoveActivationFrom(HWND going, bool allow_none) {
  State& s = state();
  Window* g = find(going);
  HWND candidate = 0;
  if (g) {
    if (Window* owner = find(g->owner); owner && CanTakeActivation(*owner, going)) {
      candidate = owner->handle;
    }
  }
  if (!candidate) {
    for (HWND h : s.top_level) {
      Window* w = find(h);
      if (w && CanTakeActivation(*w, going) && w->owner != going) {
        candidate = h;
        break;
      }
    }
  }
  if (candidate) {
    Activate(candidate, ActivationCause::Forced);
  } else if (allow_none) {
    Activate(0, ActivationCause::Forced);
  }
}

void FocusLeaving(HWND) { ChangeFocus(0); }

}  // namespace window_system

HWND GetActiveWindow() { return state().active; }

HWND SetActiveWindow(HWND handle) {
  HWND old = state().active;
  Activate(handle, ActivationCause::Call);
  return old;
}

HWND GetFocus() { return state().focus; }

HWND SetFocus(HWND handle) {
  State& s = state();
  if (handle != 0) {
    if (!find(handle)) return 0;
    HWND top = TopLevelOf(handle);
    if (top != s.active && !Activate(top, ActivationCause::Call)) return 0;
    if (!find(handle)) return 0;
  }
  return ChangeFocus(handle);
}

HWND SetCapture(HWND handle) {
  HWND old = state().capture;
  state().capture = find(handle) ? handle : 0;
  return old;
}

void ReleaseCapture() { state().capture = 0; }
