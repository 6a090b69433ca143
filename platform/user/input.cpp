// Input from the screen, turned into the messages the platform makes of it: keys to the focus
// (or the active window when nothing has the focus; Ctrl+Esc is the task-list command to the
// active window), mouse messages to the window under the
// cursor or to the capture, with WM_SETCURSOR and click activation on the way.
#include <algorithm>
#include <cstdlib>

#include "platform/user.h"
#include "platform/user/window_state.h"

using namespace window_system;

namespace {

constexpr std::uint64_t kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 2;
// The two "eat" answers to WM_MOUSEACTIVATE make Mouse drop the click; they differ in whether the
// window is activated first.
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// Input goes to its own queue, not the posted one, so Fetch hands out posted messages and a
// pending quit before it. The time and cursor position are those of the conversion.
void Deliver(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  state().input_messages.push_back(MSG{window, message, wparam, lparam,
                                       static_cast<DWORD>(CurrentTimeMs()), CursorPosition()});
}

// Returns 0 when the focus window, or the active one in its place, cannot take input; the key then
// makes no message, though Key has already recorded its state.
HWND KeyboardTarget() {
  State& s = state();
  HWND target = s.focus ? s.focus : s.active;
  Window* w = find(target);
  return (w && IsEnabledForInput(*w)) ? target : 0;
}

// The toggle flips only on the change from up to down. Holding a key sends repeated downs, which
// find the down bit already set and leave the toggle alone; a release clears just the down bit.
void NoteKeyTransition(WPARAM vk, bool down) {
  if (vk >= state().keys.size()) return;
  BYTE& key = state().keys[vk];
  if (down && !(key & kKeyDown)) key ^= kKeyToggled;  // a press, not its auto-repeat
  key = static_cast<BYTE>(down ? (key | kKeyDown) : (key & ~kKeyDown));
}

void Key(const InputEvent& e) {
  State& s = state();
  bool down = e.kind == InputEvent::Kind::KeyDown;
  if (down) s.last_key_down = e.vk;
  NoteKeyTransition(e.vk, down);
  HWND target = KeyboardTarget();
  if (!target) return;
  if (down && e.vk == VK_ESCAPE && e.control && !e.alt) {
    // Ctrl+Esc is the system's: it asks the active window for the task list, and the key
    // itself goes nowhere.
    if (s.active) Deliver(s.active, WM_SYSCOMMAND, SC_TASKLIST, 0);
    return;
  }
  bool system = e.alt || e.vk == VK_MENU || e.vk == VK_F10;
  // Repeat count 1; the character typed rides in the scan-code byte for TranslateMessage.
  DWORD lparam = 1u | (static_cast<DWORD>(e.character) << 16);
  if (e.alt) lparam |= 1u << 29;
  if (!down) lparam |= (1u << 30) | (1u << 31);
  UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  Deliver(target, message, e.vk, static_cast<LPARAM>(lparam));
}

WPARAM ButtonFlag(int button) {
  switch (button) {
    case 1: return MK_RBUTTON;
    case 2: return MK_MBUTTON;
    default: return MK_LBUTTON;
  }
}

WPARAM ButtonKey(int button) {
  switch (button) {
    case 1: return VK_RBUTTON;
    case 2: return VK_MBUTTON;
    default: return VK_LBUTTON;
  }
}

// Relies on the down, up and double-click messages of a button being consecutive: 0x0201, 0x0202
// and 0x0203 for the left one.
UINT ButtonMessage(int button, InputEvent::Kind kind, bool double_click) {
  UINT base = button == 1 ? WM_RBUTTONDOWN : button == 2 ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
  if (kind == InputEvent::Kind::ButtonUp) return static_cast<UINT>(base + 1);
  return double_click ? static_cast<UINT>(base + 2) : base;
}

// The window that gets the mouse at `p`: a disabled child hands it to its parent.
HWND MouseTarget(POINT p) {
  HWND target = WindowFromPoint(p);
  Window* w = find(target);
  while (w && !IsTopLevel(*w) && (w->style & WS_DISABLED)) w = find(w->parent);
  // A disabled top-level window is still returned, since the climb stops there; the callers check
  // for it themselves.
  return w ? w->handle : 0;
}

// Call it once for each button press, as it also records the press for the next comparison.
// Presses at 1000 ms and 1400 ms, at most 2 pixels apart on each axis, make a pair. In the client
// area the class must have CS_DBLCLKS; outside it no style is needed.
bool IsDoubleClick(const InputEvent& e, HWND target, bool in_client) {
  State& s = state();
  Window* w = find(target);
  bool allowed = !in_client || (w && w->window_class &&
                                (w->window_class->wc.style & CS_DBLCLKS) != 0);
  bool is_double = allowed && s.last_click_window == target && s.last_click_button == e.button &&
                   e.time_ms - s.last_click_time_ms <= kDoubleClickMs &&
                   std::abs(e.position.x - s.last_click_position.x) <= kDoubleClickDistance &&
                   std::abs(e.position.y - s.last_click_position.y) <= kDoubleClickDistance;
  if (is_double) {
    s.last_click_window = 0;  // a third press starts a new pair
  } else {
    s.last_click_window = target;
    s.last_click_button = e.button;
    s.last_click_time_ms = e.time_ms;
    s.last_click_position = e.position;
  }
  return is_double;
}

void Mouse(const InputEvent& e) {
  State& s = state();
  // The event says where the pointer went; moving it there again would fight the person moving
  // it and, on a display, report a motion of its own.
  NoteCursorPosition(e.position);
  POINT p = CursorPosition();
  WPARAM modifiers = (e.shift ? MK_SHIFT : 0) | (e.control ? MK_CONTROL : 0);
  // The button state changes before the message is built, so a button's own down message carries
  // its flag and its up message does not.
  if (e.kind == InputEvent::Kind::ButtonDown) s.buttons |= ButtonFlag(e.button);
  if (e.kind == InputEvent::Kind::ButtonUp) s.buttons &= static_cast<WPARAM>(~ButtonFlag(e.button));
  if (e.kind != InputEvent::Kind::MouseMove) {
    NoteKeyTransition(ButtonKey(e.button), e.kind == InputEvent::Kind::ButtonDown);
  }

  // A window with the capture gets the mouse wherever it is. It is then treated as a client hit,
  // with neither WM_NCHITTEST nor WM_SETCURSOR sent.
  HWND target = s.capture ? s.capture : MouseTarget(p);
  Window* w = find(target);
  if (!w) return;
  LPARAM screen_point = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
  UINT message = e.kind == InputEvent::Kind::MouseMove ? WM_MOUSEMOVE
                                                       : ButtonMessage(e.button, e.kind, false);
  if (!IsEnabledForInput(*w)) {
    // A disabled window shows its cursor and takes nothing else.
    SendMessage(target, WM_SETCURSOR, target,
                MAKELPARAM(static_cast<WORD>(HTERROR), static_cast<WORD>(message)));
    return;
  }
  auto hit = static_cast<INT>(s.capture ? HTCLIENT
                                        : SendMessage(target, WM_NCHITTEST, 0, screen_point));
  if (!s.capture) {
    SendMessage(target, WM_SETCURSOR, target,
                MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
  }
  if (e.kind == InputEvent::Kind::ButtonDown) {
    HWND top = TopLevelOf(target);
    // The messages sent just before run window procedures, which may have destroyed the target, so
    // it is looked up again before it is asked about activation.
    if (top != s.active && find(target)) {
      LRESULT how = SendMessage(target, WM_MOUSEACTIVATE, top,
                                MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
      if (how != MA_NOACTIVATE && how != MA_NOACTIVATEANDEAT) {
        Activate(top, ActivationCause::Click);
      }
      // An eaten press returns before IsDoubleClick, so it cannot be the first half of a double
      // click.
      if (how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT) return;
    }
  }
  // Activation may have destroyed the window too, and the earlier pointer would then dangle; it
  // must be fetched anew before its client area is read.
  w = find(target);
  if (!w) return;
  bool in_client = hit == HTCLIENT;
  if (e.kind == InputEvent::Kind::ButtonDown && IsDoubleClick(e, target, in_client)) {
    message = ButtonMessage(e.button, e.kind, true);
  }
  if (in_client) {
    RECT client = ClientScreenRect(*w);
    // Under capture the pointer may lie outside the client area. With p.x 90 and client.left 100
    // the word is 0xFFF6, which a receiver must read as signed to get -10.
    auto x = static_cast<WORD>(p.x - client.left);
    auto y = static_cast<WORD>(p.y - client.top);
    Deliver(target, message, static_cast<WPARAM>(s.buttons | modifiers), MAKELPARAM(x, y));
  } else {
    // Non-client messages sit 0x0160 below their client forms (WM_NCMOUSEMOVE is 0x00A0).
    Deliver(target, static_cast<UINT>(message - (WM_MOUSEMOVE - WM_NCMOUSEMOVE)),
            static_cast<WPARAM>(hit), screen_point);
  }
}

}  // namespace

INT GetKeyState(INT vk) {
  if (vk < 0 || static_cast<std::size_t>(vk) >= state().keys.size()) return 0;
  const BYTE key = state().keys[static_cast<std::size_t>(vk)];
  // The high bit of the 16-bit answer while down: a negative number.
  return static_cast<INT>(((key & kKeyDown) ? 0x8000 : 0) | (key & kKeyToggled));
}

namespace window_system {

// Records the position without moving the real pointer. The inner std::max keeps the upper bound
// at 0 or more, as std::clamp needs, even for a screen of zero width or height.
POINT NoteCursorPosition(POINT position) {
  const Screen& scr = screen();
  POINT clamped{std::clamp<INT>(position.x, 0, static_cast<INT>(std::max(scr.width() - 1, 0))),
                std::clamp<INT>(position.y, 0, static_cast<INT>(std::max(scr.height() - 1, 0)))};
  state().cursor = clamped;
  return clamped;
}

void SetCursorPosition(POINT position) { screen().set_cursor_position(NoteCursorPosition(position)); }

// The position is asked of the screen once and then kept. With no active screen the answer is 0,0
// and nothing is stored, so a later call asks again.
POINT CursorPosition() {
  State& s = state();
  if (!s.cursor) {
    Screen* scr = ActiveScreen();
    if (!scr) return POINT{0, 0};
    s.cursor = scr->cursor_position();
  }
  return *s.cursor;
}

// Replays the hit test and WM_SETCURSOR of a mouse move without queueing a move, for when the
// windows under a still pointer may have changed. A capture suppresses it, as it does in Mouse.
void RefreshCursorShape() {
  State& s = state();
  if (s.capture) return;
  HWND target = MouseTarget(CursorPosition());
  Window* w = find(target);
  if (!w) return;
  POINT p = CursorPosition();
  INT hit = IsEnabledForInput(*w)
                ? static_cast<INT>(SendMessage(target, WM_NCHITTEST, 0,
                                               MAKELPARAM(static_cast<WORD>(p.x),
                                                          static_cast<WORD>(p.y))))
                : HTERROR;
  if (find(target)) {
    SendMessage(target, WM_SETCURSOR, target,
                MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(WM_MOUSEMOVE)));
  }
}

// Takes one raw event and returns true if there was one, even when no message came of it. The
// event is copied and popped before handling, because a window procedure called on the way may run
// its own message loop and come back here.
bool ConvertNextInput() {
  State& s = state();
  if (s.raw_input.empty()) return false;
  InputEvent e = s.raw_input.front();
  s.raw_input.pop_front();
  switch (e.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
      Key(e);
      break;
    case InputEvent::Kind::Character:
      if (HWND target = KeyboardTarget(); target && e.character != 0) {
        Deliver(target, WM_CHAR, e.character, 1);
      }
      break;
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp:
    case InputEvent::Kind::MouseMove:
      Mouse(e);
      break;
    case InputEvent::Kind::FocusLost:
      // What is held now is released in the other program, out of our sight.
      for (BYTE& key : s.keys) key = static_cast<BYTE>(key & ~kKeyDown);
      // Activate with 0 leaves no window active; on FocusGained the window in last_active is
      // activated again if it is shown, enabled and nothing else is active.
      if (s.active) Activate(0, ActivationCause::OtherProgram);
      break;
    case InputEvent::Kind::FocusGained:
      if (Window* last = find(s.last_active);
          !s.active && last && IsShown(*last) && IsEnabledForInput(*last)) {
        Activate(last->handle, ActivationCause::OtherProgram);
      }
      break;
    case InputEvent::Kind::CloseRequest: {
      HWND target = s.active ? s.active : s.last_active;
      // The request goes through the queue as a system command, so the window procedure sees it
      // first, and DefWindowProc turns it into WM_CLOSE. The last active window stands in while
      // the program is in the background.
      if (find(target)) Deliver(target, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    }
  }
  return true;
}

}  // namespace window_system
