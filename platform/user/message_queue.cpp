// The task's queue: posted messages, input, WM_PAINT and WM_TIMER, in that order of retrieval,
// and the waiting on the screen's clock when there is nothing to retrieve.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/kernel/ansi_case.h"
#include "platform/user.h"
#include "platform/user/window_state.h"

using namespace window_system;

namespace {

// Timers fire on the system clock's tick, about 18.2 times a second: an interval shorter than
// one tick (0 included) waits for the next, so no timer can keep the program busy.
constexpr DWORD kSystemTickMs = 55;
// An interval of 10 ms becomes 55, while 100 stays 100.
std::uint64_t EffectiveInterval(DWORD interval_ms) {
  return std::max<DWORD>(interval_ms, kSystemTickMs);
}

// A window filter also accepts messages for that window's descendants. A range of 0 to 0 means no
// range at all; otherwise both ends are included.
bool Matches(const MSG& m, HWND filter, UINT first, UINT last) {
  if (filter != 0 && !IsSelfOrDescendant(m.hwnd, filter)) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

MSG Stamp(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return MSG{window, message, wparam, lparam, static_cast<DWORD>(CurrentTimeMs()),
             CursorPosition()};
}

// Takes the oldest message that matches and leaves those passed over in their order. Without
// remove the message stays, which is how WaitFor only looks.
bool TakeFrom(std::deque<MSG>& queue, MSG* msg, HWND filter, UINT first, UINT last,
              bool remove) {
  auto it = std::find_if(queue.begin(), queue.end(),
                         [&](const MSG& m) { return Matches(m, filter, first, last); });
  if (it == queue.end()) return false;
  *msg = *it;
  if (remove) queue.erase(it);
  return true;
}

bool NeedsPaint(const Window& w) {
  return (w.invalid.has_value() || w.frame_pending) && IsShown(w);
}

// Parents paint before their children, so that a parent's erase never covers a child's drawing.
HWND FindPaintIn(HWND handle, HWND filter) {
  // A window without WS_VISIBLE ends the search of its whole subtree, so children of a hidden
  // parent are not painted. The filter limits which window may be returned, not which are walked
  // through.
  Window* w = find(handle);
  if (!w || !(w->style & WS_VISIBLE)) return 0;
  if (NeedsPaint(*w) && (filter == 0 || IsSelfOrDescendant(handle, filter))) return handle;
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    if (HWND found = FindPaintIn(*it, filter)) return found;
  }
  return 0;
}

// There is no remove argument because nothing is queued: the message is derived from the windows'
// invalid state and comes back until that state is cleared.
bool TakePaint(MSG* msg, HWND filter, UINT first, UINT last) {
  if (!(first == 0 && last == 0) && (WM_PAINT < first || WM_PAINT > last)) return false;
  const auto& z = state().top_level;
  for (auto it = z.rbegin(); it != z.rend(); ++it) {
    if (HWND found = FindPaintIn(*it, filter)) {
      *msg = Stamp(found, WM_PAINT, 0, 0);
      return true;
    }
  }
  return false;
}

bool TakeTimer(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
  if (!(first == 0 && last == 0) && (WM_TIMER < first || WM_TIMER > last)) return false;
  std::uint64_t now = CurrentTimeMs();
  Timer* due = nullptr;
  for (Timer& t : state().timers) {
    if (t.due_ms > now) continue;
    if (filter != 0 && !IsSelfOrDescendant(t.window, filter)) continue;
    // The timer longest overdue wins, and on a tie the earlier in the list, so a short interval
    // cannot starve the others.
    if (!due || t.due_ms < due->due_ms) due = &t;
  }
  if (!due) return false;
  *msg = Stamp(due->window, WM_TIMER, due->id, 0);
  // The next time counts from now, not from the missed due time, so late ticks merge into one. A
  // 100 ms timer due at 1000 but retrieved at 1350 is next due at 1450.
  if (remove) due->due_ms = now + EffectiveInterval(due->interval_ms);
  return true;
}

void PollScreen() {
  Screen* s = ActiveScreen();
  if (!s) return;
  // The deadline passed is the present moment, so this collects what has already arrived and does
  // not sleep.
  for (InputEvent& e : s->wait_for_input(s->now_ms())) state().raw_input.push_back(e);
}

// The next message to retrieve, in the platform's order. Converting input may send messages
// (WM_SETCURSOR, activation) before the input message itself is retrieved.
bool Fetch(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
  State& s = state();
  for (;;) {
    if (TakeFrom(s.posted, msg, filter, first, last, remove)) return true;
    // The quit message ignores both the window filter and the range, but waits until no matching
    // posted message is left.
    if (s.quit_posted) {
      *msg = Stamp(0, WM_QUIT, static_cast<WPARAM>(s.quit_code), 0);
      if (remove) s.quit_posted = false;
      return true;
    }
    if (TakeFrom(s.input_messages, msg, filter, first, last, remove)) return true;
    // One event is converted per turn, then the search restarts from the top, so that messages
    // posted by the procedures it called go out first.
    if (ConvertNextInput()) continue;
    PollScreen();
    if (!s.raw_input.empty()) continue;
    if (s.synthetic_move_pending) {
      // Cleared before the move is queued, so each request makes a single move; a handler that
      // sets the flag again gets another.
      s.synthetic_move_pending = false;
      InputEvent move;
      move.kind = InputEvent::Kind::MouseMove;
      move.position = CursorPosition();
      move.time_ms = CurrentTimeMs();
      s.raw_input.push_back(move);
      continue;
    }
    if (s.cursor_shape_pending) {
      s.cursor_shape_pending = false;
      RefreshCursorShape();
      continue;
    }
    if (TakePaint(msg, filter, first, last)) return true;
    return TakeTimer(msg, filter, first, last, remove);
  }
}

std::optional<std::uint64_t> NextTimerDue(HWND filter) {
  std::optional<std::uint64_t> next;
  for (const Timer& t : state().timers) {
    if (filter != 0 && !IsSelfOrDescendant(t.window, filter)) continue;
    if (!next || t.due_ms < *next) next = t.due_ms;
  }
  return next;
}

// The limit is a point on the screen's clock, not a duration. A true result means a message is
// there to be fetched; it has not been removed.
bool WaitFor(HWND filter, UINT first, UINT last, std::optional<std::uint64_t> limit_ms) {
  for (;;) {
    MSG msg;
    if (Fetch(&msg, filter, first, last, false)) return true;
    Screen& scr = screen();
    // What has been drawn is shown before sleeping, or it would stay unseen until the next
    // message.
    if (auto dirty = TakeScreenDirty()) scr.present(*dirty);
    if (limit_ms && scr.now_ms() >= *limit_ms) return false;
    std::optional<std::uint64_t> deadline = NextTimerDue(filter);
    // The sleep ends at the earlier of the two: with a timer due at 5000 and a limit of 4000 it is
    // 4000, and the next turn returns false if no message came.
    if (limit_ms) deadline = deadline ? std::min(*deadline, *limit_ms) : *limit_ms;
    std::vector<InputEvent> events = scr.wait_for_input(deadline);
    // No events and no deadline means that nothing is left to wake the task; GetMessage and
    // WaitMessage answer this with Starve.
    if (events.empty() && !deadline) return false;
    for (InputEvent& e : events) state().raw_input.push_back(e);
  }
}

[[noreturn]] void DefaultStarvation() {
  std::fprintf(stderr,
               "kovashow: nothing more can happen (no timer runs and no input can come); "
               "ending\n");
  std::exit(2);
}

void Starve() {
  StarvationHandler handler = state().starvation_handler;
  (handler ? handler : DefaultStarvation)();
}

}  // namespace

bool WaitForMessage(std::optional<std::uint64_t> limit_ms) { return WaitFor(0, 0, 0, limit_ms); }

BOOL PostMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (window == HWND_BROADCAST) {
    for (HWND top : state().top_level) {
      state().posted.push_back(Stamp(top, message, wparam, lparam));
    }
    return TRUE;
  }
  // Window 0 is accepted and queued as a message for no window in particular; another handle must
  // exist now, though its window may be gone by dispatch.
  if (window != 0 && !find(window)) return FALSE;
  state().posted.push_back(Stamp(window, message, wparam, lparam));
  return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (window == HWND_BROADCAST) {
    // A receiver may create or destroy windows: the ones there now get it, those still there.
    const std::vector<HWND> receivers = state().top_level;
    for (HWND top : receivers) SendMessage(top, message, wparam, lparam);
    return 0;
  }
  Window* w = find(window);
  if (!w || !w->proc) return 0;
  return CallWindowProc(w->proc, window, message, wparam, lparam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return proc ? proc(window, message, wparam, lparam) : 0;
}

BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last) {
  for (;;) {
    if (Fetch(msg, window, first, last, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
    // Starve returns only if an installed handler does, as the default one exits. The caller then
    // gets WM_QUIT with code 2, so its loop ends.
    if (!WaitFor(window, first, last, std::nullopt)) {
      Starve();
      *msg = Stamp(0, WM_QUIT, 2, 0);
      return FALSE;
    }
  }
}

void WaitMessage() {
  if (!WaitFor(0, 0, 0, std::nullopt)) {
    Starve();
    PostQuitMessage(2);
  }
}

// Never waits. Unlike GetMessage it returns TRUE for WM_QUIT too, so the caller must look at the
// message itself.
BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
  return Fetch(msg, window, first, last, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  // The key's character travels in the long parameter's scan-code byte (bits 16 to 23).
  auto character = static_cast<WPARAM>((static_cast<DWORD>(msg->lParam) >> 16) & 0xFF);
  if (character == 0) return FALSE;
  UINT char_message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // Posted messages are fetched before input, so the character arrives ahead of the next key. The
  // long parameter is passed on unchanged, which keeps the Alt bit that DefWindowProc tests on
  // WM_SYSCHAR.
  state().posted.push_back(Stamp(msg->hwnd, char_message, character, msg->lParam));
  return TRUE;
}

LONG DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  // A procedure may run a message loop that reuses the caller's MSG; the copy keeps the values for
  // the observer.
  const MSG copy = *msg;
  LONG result = 0;
  if (copy.message == WM_TIMER) {
    auto& timers = state().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) {
      return t.window == copy.hwnd && t.id == copy.wParam && t.proc != nullptr;
    });
    if (it != timers.end()) {
      // The callback may set or kill timers and so invalidate the iterator; it is not used after
      // the call.
      TIMERPROC proc = it->proc;
      proc(copy.hwnd, WM_TIMER, copy.wParam, copy.time);
      if (DispatchObserver observer = state().dispatch_observer) observer(copy);
      return 0;
    }
  }
  if (Window* w = find(copy.hwnd)) {
    result = CallWindowProc(w->proc, copy.hwnd, copy.message, copy.wParam, copy.lParam);
  }
  if (DispatchObserver observer = state().dispatch_observer) observer(copy);
  return result;
}

void PostQuitMessage(INT exit_code) {
  state().quit_posted = true;
  state().quit_code = exit_code;
}

UINT RegisterWindowMessage(LPCSTR name) {
  if (name == nullptr || *name == '\0') return 0;
  if (ConsumeFault(Fault::RegisterWindowMessage)) return 0;
  std::string key(name);
  // Names are folded to upper case, so those differing only in case share one number.
  for (char& c : key) c = AnsiUpperChar(c);
  State& s = state();
  if (auto it = s.registered_messages.find(key); it != s.registered_messages.end()) {
    return it->second;
  }
  // Numbers are handed out upward and never reused; once 0xFFFF has been given, new names get 0
  // while known ones still resolve.
  if (s.last_registered_message == 0xFFFF) return 0;
  s.last_registered_message = static_cast<UINT>(s.last_registered_message + 1);
  s.registered_messages.emplace(key, s.last_registered_message);
  return s.last_registered_message;
}

UINT SetTimer(HWND window, UINT id, DWORD interval_ms, TIMERPROC proc) {
  State& s = state();
  // A window's timer needs a nonzero id, since the id is also the result and 0 reports failure.
  if (window != 0 && (!find(window) || id == 0)) return 0;
  if (ConsumeFault(Fault::SetTimer)) return 0;
  std::uint64_t due = CurrentTimeMs() + EffectiveInterval(interval_ms);
  if (window != 0) {
    for (Timer& t : s.timers) {
      // Setting an existing timer again rearms it in place, so it is not counted as a second
      // object and one KillTimer ends it.
      if (t.window == window && t.id == id) {
        t.interval_ms = interval_ms;
        t.proc = proc;
        t.due_ms = due;
        return id;
      }
    }
  } else {
    // Without a window the caller's id is ignored and a fresh one chosen, passing over 0 and the
    // ids still in use if the counter wraps.
    do {
      s.last_system_timer = static_cast<UINT>(s.last_system_timer + 1);
    } while (s.last_system_timer == 0 ||
             std::any_of(s.timers.begin(), s.timers.end(), [&](const Timer& t) {
               return t.window == 0 && t.id == s.last_system_timer;
             }));
    id = s.last_system_timer;
  }
  s.timers.push_back(Timer{window, id, interval_ms, proc, due});
  CountObjectCreated(ObjectKind::Timer);
  return id;
}

// For a timer set without a window, pass 0 and the id SetTimer returned. TakeTimer works from this
// list, so it makes no more messages for a timer erased here.
BOOL KillTimer(HWND window, UINT id) {
  auto& timers = state().timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  CountObjectReleased(ObjectKind::Timer);
  return TRUE;
}
