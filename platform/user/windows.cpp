// Window classes and windows: creation, destruction, geometry, words, text, visibility, enabling.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/diagnostics.h"
#include "platform/kernel.h"
#include "platform/kernel/ansi_case.h"
#include "platform/user.h"
#include "platform/user/window_state.h"

using namespace window_system;

namespace {

bool SameName(const std::string& a, LPCSTR b) {
  return b != nullptr && AnsiEqualIgnoringCase(a, b);
}

// The `size` extra bytes of `w` at `index`; null when they do not all lie within cbWndExtra.
BYTE* ExtraBytesAt(Window& w, INT index, std::size_t size) {
  // Negative indexes are refused before the cast could turn them into huge offsets. With 4 extra
  // bytes a long fits at 0, but at 2 it would end at 6 and gives null.
  if (index < 0 || static_cast<std::size_t>(index) + size > w.extra.size()) return nullptr;
  return &w.extra[static_cast<std::size_t>(index)];
}

// The word or long kept in the extra bytes of `w` at `index`; 0 when it does not lie within
// cbWndExtra.
template <typename Value>
Value ReadExtraBytes(Window& w, INT index) {
  Value value = 0;
  // Copied bytewise, as the index may be odd and the value not aligned for its type.
  if (const BYTE* at = ExtraBytesAt(w, index, sizeof value)) std::memcpy(&value, at, sizeof value);
  return value;
}

// Stores `value` there and returns the value it replaced; 0, storing nothing, when it does not
// lie within cbWndExtra.
template <typename Value>
Value WriteExtraBytes(Window& w, INT index, Value value) {
  BYTE* at = ExtraBytesAt(w, index, sizeof value);
  if (!at) return 0;
  Value old;
  std::memcpy(&old, at, sizeof old);
  std::memcpy(at, &value, sizeof value);
  return old;
}

// A name can also be an atom carried in the pointer's low word, which is compared by number; real
// names are compared without regard to case. Null matches nothing.
const WindowClass* FindClass(LPCSTR name) {
  if (name == nullptr) return nullptr;
  for (const auto& c : state().classes) {
    if (IS_INTRESOURCE(name) ? c->atom == RESOURCE_ID(name) : SameName(c->name, name)) {
      return c.get();
    }
  }
  return nullptr;
}

HWND NewHandle() {
  State& s = state();
  // Window handles are even numbers from 0x0100 on, so they never look like a small count.
  do {
    // The first call makes 2 out of 0 and raises it to 0x0100, the next gives 0x0102. Handles of
    // living windows are skipped.
    s.last_handle = static_cast<HWND>(s.last_handle + 2);
    if (s.last_handle < 0x0100) s.last_handle = 0x0100;
  } while (s.windows.count(s.last_handle) != 0);
  return s.last_handle;
}

// A new top-level window goes on top of its band: topmost windows above all others.
void InsertTopLevel(HWND handle) {
  State& s = state();
  s.top_level.push_back(handle);
  BringToTop(handle);
}

// A window stands either in its parent's list or in the top-level list; removing it from the other
// finds nothing and does no harm.
void Unlink(Window& w) {
  State& s = state();
  if (Window* parent = find(w.parent)) {
    auto& c = parent->children;
    c.erase(std::remove(c.begin(), c.end(), w.handle), c.end());
  }
  s.top_level.erase(std::remove(s.top_level.begin(), s.top_level.end(), w.handle),
                    s.top_level.end());
}

void KillTimersOf(HWND handle) {
  auto& timers = state().timers;
  for (auto it = timers.begin(); it != timers.end();) {
    if (it->window == handle) {
      CountObjectReleased(ObjectKind::Timer);
      // Erasing yields the next element, so the iterator is advanced by hand just for the timers
      // that stay.
      it = timers.erase(it);
    } else {
      ++it;
    }
  }
}

// Messages left behind would reach a handle with no window, or a later window given the same
// number. Raw input is not addressed to a window yet and stays.
void PurgeQueuedMessages(HWND handle) {
  auto dead = [handle](const MSG& m) { return m.hwnd == handle; };
  auto& posted = state().posted;
  posted.erase(std::remove_if(posted.begin(), posted.end(), dead), posted.end());
  auto& input = state().input_messages;
  input.erase(std::remove_if(input.begin(), input.end(), dead), input.end());
}

// WM_DESTROY goes to a window before its children, WM_NCDESTROY after them.
void DestroyTree(HWND handle) {
  if (!find(handle)) return;
  SendMessage(handle, WM_DESTROY, 0, 0);
  Window* w = find(handle);
  if (!w) return;
  // A copy, because each child takes itself out of its parent's list as it goes.
  std::vector<HWND> children = w->children;
  for (HWND child : children) {
    // Marks the child so that DestroyWindow called on it from a handler returns FALSE instead of
    // starting over.
    if (Window* c = find(child)) c->destroying = true;
    DestroyTree(child);
  }
  if (!find(handle)) return;
  SendMessage(handle, WM_NCDESTROY, 0, 0);
  w = find(handle);
  if (!w) return;
  // The clearing up waits until both messages are handled: handlers can still use the window, and
  // timers or messages they add for it are removed as well.
  State& s = state();
  KillTimersOf(handle);
  PurgeQueuedMessages(handle);
  if (s.capture == handle) s.capture = 0;
  if (s.focus == handle) s.focus = 0;
  if (s.active == handle) s.active = 0;
  if (s.last_active == handle) s.last_active = 0;
  if (s.last_click_window == handle) s.last_click_window = 0;
  // Unlinking reads the window's handle and parent, so it must come before the erase, which frees
  // the window and leaves `w` dangling.
  Unlink(*w);
  s.windows.erase(handle);
  CountObjectReleased(ObjectKind::Window);
}

// Marks frame and client area at every visible level. The walk is needed because InvalidateWindow
// stops at a window with WS_CLIPCHILDREN.
void InvalidateTree(Window& w) {
  InvalidateWindow(w, nullptr, true, true);
  std::vector<HWND> children = w.children;
  for (HWND child : children) {
    if (Window* c = find(child); c && (c->style & WS_VISIBLE)) InvalidateTree(*c);
  }
}

// Either handler may destroy the window, so the caller must look it up again afterwards and not go
// on using `w`. WM_SIZE carries the client width in the low word and the height in the high word.
void SendSizeAndMove(Window& w) {
  HWND handle = w.handle;
  RECT client = ClientRectOf(w);
  SendMessage(handle, WM_SIZE, 0,
              MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  if (Window* again = find(handle)) {
    RECT screen_client = ClientScreenRect(*again);
    POINT origin{screen_client.left, screen_client.top};
    if (const Window* parent = find(again->parent)) {
      RECT pc = ClientScreenRect(*parent);
      // WM_MOVE gives a child's client corner relative to its parent's client area: 111,130 under
      // a parent at 101,120 becomes 10,10.
      origin = Point(origin.x - pc.left, origin.y - pc.top);
    }
    SendMessage(handle, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
  }
}

// A window appeared, perhaps under the mouse: the next retrieval makes a WM_MOUSEMOVE where the
// cursor stands, as the platform does, so that the window under it sets the cursor's shape.
void CursorMayHaveChanged() { state().synthetic_move_pending = true; }

void Hide(HWND handle) {
  Window* w = find(handle);
  if (!w || !(w->style & WS_VISIBLE)) return;
  // Both are read while WS_VISIBLE is still set; afterwards IsShown would be false and nothing
  // would be uncovered.
  bool was_shown = IsShown(*w);
  RECT area = WindowScreenRect(*w);
  // Cleared before Expose, so that the window no longer counts as covering anything. Its pending
  // painting is dropped too, since ShowWindow invalidates it anew.
  w->style &= ~WS_VISIBLE;
  w->invalid.reset();
  w->erase_pending = false;
  w->erase_offered = false;
  w->frame_pending = false;
  if (was_shown) Expose(area, handle);
  State& s = state();
  if (s.active == handle) MoveActivationFrom(handle, true);
  // A child inside the hidden window may hold the focus or the capture, so descendants are checked
  // as well.
  if (IsSelfOrDescendant(s.focus, handle)) FocusLeaving(handle);
  if (IsSelfOrDescendant(s.capture, handle)) s.capture = 0;
  // The window under the cursor changed; its shape follows, but no movement is made up, so
  // that a window going never looks like the mouse moving.
  s.cursor_shape_pending = true;
}

}  // namespace

// Returns 0 for a missing name, an atom in place of a name, or a name already taken in any letter
// case.
ATOM RegisterClass(const WNDCLASS* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName)) return 0;
  if (ConsumeFault(Fault::RegisterClass)) return 0;
  if (FindClass(wc->lpszClassName)) return 0;  // a name is registered once
  auto c = std::make_unique<WindowClass>();
  c->name = wc->lpszClassName;
  c->wc = *wc;
  c->wc.lpszClassName = nullptr;  // the copy of the name lives in `name`
  c->wc.lpszMenuName = nullptr;
  // Atoms follow the number of classes present: the first gets 0xC000, the third 0xC002.
  c->atom = static_cast<ATOM>(0xC000 + state().classes.size());
  ATOM atom = c->atom;
  state().classes.push_back(std::move(c));
  return atom;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR class_name, WNDCLASS* wc) {
  const WindowClass* found = FindClass(class_name);
  if (!found || wc == nullptr) return FALSE;
  *wc = found->wc;
  // The stored copy has no name pointer, so the caller's own is handed back.
  wc->lpszClassName = class_name;
  return TRUE;
}

// Builds the window hidden, enters it in the table and the z-order, then sends WM_NCCREATE,
// WM_CREATE, WM_SIZE and WM_MOVE, and shows it last. After each step a handler may have destroyed
// the window, and the result is then 0.
HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, INT x, INT y,
                    INT width, INT height, HWND parent, HMENU menu_or_id, HINSTANCE instance,
                    void* create_params) {
  if (ConsumeFault(Fault::CreateWindow)) return 0;
  const WindowClass* window_class = FindClass(class_name);
  if (!window_class || !window_class->wc.lpfnWndProc) return 0;
  bool child = (style & WS_CHILD) != 0;
  if (child && !find(parent)) return 0;
  // A child must have a living parent. A top-level window may go without, but a parent that is
  // named must exist.
  if (!child && parent != 0 && !find(parent)) return 0;

  State& s = state();
  auto w = std::make_unique<Window>();
  w->handle = NewHandle();
  w->window_class = window_class;
  w->proc = window_class->wc.lpfnWndProc;
  // WS_VISIBLE is held back so that ShowWindow at the end finds a hidden window and does the
  // invalidating and activating.
  w->style = style & ~WS_VISIBLE;
  w->ex_style = ex_style;
  w->instance = instance;
  if (child) {
    w->parent = parent;
    w->id = menu_or_id;
  } else {
    // Given a child as parent, the owner becomes the top-level window that holds it.
    w->owner = TopLevelOf(parent);
  }
  w->rect = Rect(x, y, x + std::max<INT>(width, 0), y + std::max<INT>(height, 0));
  w->text = title ? title : "";
  w->extra.assign(static_cast<std::size_t>(std::max<INT>(window_class->wc.cbWndExtra, 0)), 0);
  w->create_params = create_params;
  HWND handle = w->handle;
  // The window must be in the table before the first message, or its handler could not look it up.
  // The pointer is moved away here, hence the handle saved above.
  s.windows.emplace(handle, std::move(w));
  CountObjectCreated(ObjectKind::Window);
  if (child) {
    find(parent)->children.push_back(handle);  // new children go to the bottom (tab order)
  } else {
    InsertTopLevel(handle);
  }

  // The two refusals differ: 0 from WM_NCCREATE destroys just this tree, while -1 from WM_CREATE
  // goes through DestroyWindow, which also takes owned windows along and repaints what was
  // uncovered.
  if (SendMessage(handle, WM_NCCREATE, 0, 0) == 0) {
    if (find(handle)) DestroyTree(handle);
    return 0;
  }
  if (!find(handle)) return 0;
  if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(handle);
    return 0;
  }
  Window* created = find(handle);
  if (!created) return 0;
  SendSizeAndMove(*created);
  if ((style & WS_VISIBLE) && find(handle)) ShowWindow(handle, SW_SHOW);
  return find(handle) ? handle : 0;
}

HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, INT x, INT y, INT width,
                  INT height, HWND parent, HMENU menu_or_id, HINSTANCE instance,
                  void* create_params) {
  return CreateWindowEx(0, class_name, title, style, x, y, width, height, parent, menu_or_id,
                        instance, create_params);
}

// Hides the window while its tree is still whole, so that Expose and the moves of focus and
// activation can work, then destroys it and erases what came to light. The `destroying` mark makes
// a repeated call from a handler return FALSE.
BOOL DestroyWindow(HWND handle) {
  Window* w = find(handle);
  if (!w || w->destroying) return FALSE;
  w->destroying = true;
  // Owned windows go first, as the platform destroys them with their owner.
  std::vector<HWND> owned;
  // The owned windows are collected first, because destroying them changes the top-level list.
  for (HWND top : state().top_level) {
    if (Window* o = find(top); o && o->owner == handle) owned.push_back(top);
  }
  for (HWND o : owned) DestroyWindow(o);
  Hide(handle);
  DestroyTree(handle);
  EraseNow();
  return TRUE;
}

BOOL IsWindow(HWND handle) { return find(handle) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND handle) {
  Window* w = find(handle);
  return (w && IsShown(*w)) ? TRUE : FALSE;
}

HWND GetParent(HWND handle) {
  Window* w = find(handle);
  if (!w) return 0;
  return IsTopLevel(*w) ? w->owner : w->parent;
}

void GetClientRect(HWND handle, RECT* rect) {
  if (!rect) return;
  Window* w = find(handle);
  *rect = w ? ClientRectOf(*w) : RECT{0, 0, 0, 0};
}

void GetWindowRect(HWND handle, RECT* rect) {
  if (!rect) return;
  Window* w = find(handle);
  *rect = w ? WindowScreenRect(*w) : RECT{0, 0, 0, 0};
}

// The new place is stored and announced before anything is redrawn. Negative sizes become 0.
BOOL MoveWindow(HWND handle, INT x, INT y, INT width, INT height, BOOL repaint) {
  Window* w = find(handle);
  if (!w) return FALSE;
  RECT before = WindowScreenRect(*w);
  bool shown = IsShown(*w);
  w->rect = Rect(x, y, x + std::max<INT>(width, 0), y + std::max<INT>(height, 0));
  SendSizeAndMove(*w);
  w = find(handle);
  // The move itself took place, so the answer is TRUE even if a handler destroyed the window.
  if (!w) return TRUE;
  if (shown) {
    // Uncovers the old place in either case; `repaint` decides whether the window itself is
    // invalidated at its new one.
    Expose(before, handle);
    if (repaint) InvalidateTree(*w);
    EraseNow();
  }
  return TRUE;
}

// The result tells whether the window's own WS_VISIBLE was set before, even if a hidden parent
// kept it from showing.
BOOL ShowWindow(HWND handle, INT command) {
  Window* w = find(handle);
  if (!w) return FALSE;
  BOOL was_visible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  if (command == SW_HIDE) {
    if (was_visible) {
      SendMessage(handle, WM_SHOWWINDOW, FALSE, 0);
      Hide(handle);
      EraseNow();
    }
    return was_visible;
  }
  if (!was_visible) {
    SendMessage(handle, WM_SHOWWINDOW, TRUE, 0);
    w = find(handle);
    if (!w) return was_visible;
    // Set after WM_SHOWWINDOW has been handled and before InvalidateTree, which would pass over a
    // hidden window.
    w->style |= WS_VISIBLE;
    InvalidateTree(*w);
    CursorMayHaveChanged();
  }
  if (IsTopLevel(*w)) {
    // SW_SHOWNA leaves activation and z-order as they are. A disabled window cannot be activated
    // here and is just brought to the top.
    if (command != SW_SHOWNA && IsEnabledForInput(*w)) {
      Activate(handle, ActivationCause::Call);
    } else if (command != SW_SHOWNA) {
      BringToTop(handle);
    }
  }
  EraseNow();
  return was_visible;
}

// The named indexes are negative and read fields of the window; others are offsets into its extra
// bytes, giving 0 when out of range.
WORD GetWindowWord(HWND handle, INT index) {
  Window* w = find(handle);
  if (!w) return 0;
  switch (index) {
    case GWW_HINSTANCE: return w->instance;
    case GWW_HWNDPARENT: return IsTopLevel(*w) ? w->owner : w->parent;
    case GWW_ID: return w->id;
    default: return ReadExtraBytes<WORD>(*w, index);
  }
}

// Returns the value replaced. For GWW_HWNDPARENT nothing is stored and the present value comes
// back.
WORD SetWindowWord(HWND handle, INT index, WORD value) {
  Window* w = find(handle);
  if (!w) return 0;
  switch (index) {
    case GWW_ID: return std::exchange(w->id, value);
    case GWW_HINSTANCE: return std::exchange(w->instance, value);
    case GWW_HWNDPARENT: return GetWindowWord(handle, index);  // owners and parents stay
    default: return WriteExtraBytes(*w, index, value);
  }
}

LONG GetWindowLong(HWND handle, INT index) {
  Window* w = find(handle);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->ex_style);
    default: return ReadExtraBytes<LONG>(*w, index);
  }
}

// Storing a style sends no message and repaints nothing. The frame's insets follow at once,
// though, since FrameOf reads the style each time.
LONG SetWindowLong(HWND handle, INT index, LONG value) {
  Window* w = find(handle);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(std::exchange(w->style, static_cast<DWORD>(value)));
    case GWL_EXSTYLE:
      return static_cast<LONG>(std::exchange(w->ex_style, static_cast<DWORD>(value)));
    default: return WriteExtraBytes(*w, index, value);
  }
}

void SetWindowText(HWND handle, LPCSTR text) {
  Window* w = find(handle);
  if (!w) return;
  w->text = text ? text : "";
  // The text is stored first, so the handler finds the new one in the window; the parameters are 0
  // because they are too narrow for an address.
  SendMessage(handle, WM_SETTEXT, 0, 0);
}

INT GetWindowText(HWND handle, LPSTR buffer, INT size) {
  Window* w = find(handle);
  if (!buffer || size <= 0) return 0;
  if (!w) {
    buffer[0] = '\0';
    return 0;
  }
  // One byte is kept for the closing zero: "Hello" with a size of 4 gives "Hel" and the result 3.
  std::size_t n = std::min(w->text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, w->text.data(), n);
  buffer[n] = '\0';
  return static_cast<INT>(n);
}

INT GetWindowTextLength(HWND handle) {
  Window* w = find(handle);
  // Capped at the largest signed 16-bit value, so a very long text does not come out negative in a
  // narrow INT.
  return w ? static_cast<INT>(std::min<std::size_t>(w->text.size(), 0x7FFF)) : 0;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
  Window* w = find(handle);
  if (!w) return FALSE;
  BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  // True when the window is already in the state asked for; then no message is sent.
  if ((enable != 0) == (was_disabled == 0)) return was_disabled;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    // Set before focus, capture and activation are moved, so the window already counts as disabled
    // while they go elsewhere.
    w->style |= WS_DISABLED;
    State& s = state();
    if (IsSelfOrDescendant(s.focus, handle)) FocusLeaving(handle);
    if (IsSelfOrDescendant(s.capture, handle)) s.capture = 0;
    if (s.active == handle) MoveActivationFrom(handle, false);
  }
  SendMessage(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return was_disabled;
}

// Looks at the window's own bit; IsEnabledForInput asks its parents as well.
BOOL IsWindowEnabled(HWND handle) {
  Window* w = find(handle);
  return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

// The point is left unchanged for an unknown handle. With the client corner at 101,120 the point
// 5,5 becomes 106,125.
void ClientToScreen(HWND handle, POINT* point) {
  Window* w = find(handle);
  if (!w || !point) return;
  RECT c = ClientScreenRect(*w);
  point->x = static_cast<INT>(point->x + c.left);
  point->y = static_cast<INT>(point->y + c.top);
}

void ScreenToClient(HWND handle, POINT* point) {
  Window* w = find(handle);
  if (!w || !point) return;
  RECT c = ClientScreenRect(*w);
  point->x = static_cast<INT>(point->x - c.left);
  point->y = static_cast<INT>(point->y - c.top);
}

HWND WindowFromPoint(POINT point) {
  for (HWND top : state().top_level) {
    Window* w = find(top);
    if (!w || !(w->style & WS_VISIBLE) || !RectContains(WindowScreenRect(*w), point)) continue;
    // Descend into the children under the point, topmost first.
    for (;;) {
      // A point on the frame belongs to this window itself: children are confined to the client
      // area and are not searched.
      if (!RectContains(ClientScreenRect(*w), point)) return w->handle;
      Window* hit = nullptr;
      for (HWND child : w->children) {
        Window* c = find(child);
        if (c && (c->style & WS_VISIBLE) && RectContains(WindowScreenRect(*c), point)) {
          hit = c;
          break;
        }
      }
      if (!hit) return w->handle;
      w = hit;
    }
  }
  return 0;
}
