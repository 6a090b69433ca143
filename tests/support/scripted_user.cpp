/*
 * Plays queued steps one per timer tick, so that input reaches a dialog while the test itself is
 * held up in that dialog's message loop. The input methods wrap session calls as steps, then()
 * queues them and starts the timer, and Tick runs the front one. Controls to click are looked up
 * when the step runs, as the dialog may not exist when it is queued. The timer callback gets no
 * object, so it finds the user through the shared pointer current.
 */
#include "tests/support/scripted_user.h"

#include <stdexcept>

#include "platform/gdi/rectangles.h"
#include "platform/headless/input_events.h"
#include "platform/user.h"

namespace {

ScriptedUser* current = nullptr;
constexpr DWORD kTickMs = 200;

}  // namespace

ScriptedUser::ScriptedUser(HeadlessSession& session) : session_(session) {
  if (current) throw std::logic_error("one ScriptedUser at a time");
  current = this;
}

ScriptedUser::~ScriptedUser() {
  if (timer_) KillTimer(0, timer_);
  current = nullptr;
}

void ScriptedUser::Start() {
  // The timer belongs to no window, so it does not depend on which dialog is open.
  if (!timer_) timer_ = SetTimer(0, 0, kTickMs, Tick);
}

ScriptedUser& ScriptedUser::then(std::function<void()> step) {
  steps_.push_back(std::move(step));
  Start();
  return *this;
}

void ScriptedUser::Tick(HWND, UINT, UINT, DWORD) {
  ScriptedUser* user = current;
  if (!user) return;
  if (user->steps_.empty()) {
    // A timer left running would keep GetMessage from ever reporting starvation. Zeroing timer_
    // lets the next then() start a new one.
    KillTimer(0, user->timer_);
    user->timer_ = 0;
    return;
  }
  // The step leaves the queue before it runs, because it may open a dialog whose loop calls Tick
  // again or may queue further steps.
  std::function<void()> step = std::move(user->steps_.front());
  user->steps_.pop_front();
  ++user->steps_run_;
  step();
}

ScriptedUser& ScriptedUser::type(std::string_view text) {
  return then([this, t = std::string(text)] { session_.type_text(t); });
}

ScriptedUser& ScriptedUser::press(WORD vk, BYTE character) {
  return then([this, vk, character] { session_.key_press(vk, character); });
}

ScriptedUser& ScriptedUser::press_with_shift(WORD vk) {
  return then([this, vk] {
    const std::uint64_t at = session_.now_ms();
    session_.script(input_events::KeyDown(VK_SHIFT, 0, false, at));
    session_.key_press(vk);
    session_.script(input_events::KeyUp(VK_SHIFT, false, at));
  });
}

ScriptedUser& ScriptedUser::with_alt(WORD vk, BYTE character) {
  return then([this, vk, character] {
    const std::uint64_t at = session_.now_ms();
    session_.script(input_events::KeyDown(VK_MENU, 0, true, at));
    session_.key_press(vk, character, true);
    session_.script(input_events::KeyUp(VK_MENU, false, at));
  });
}

ScriptedUser& ScriptedUser::alt(char letter) {
  // The virtual key is that of the capital, while the character stays as given: 's' (115) gives
  // key 83, 'S'.
  const auto upper = static_cast<WORD>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A'
                                                                       : letter);
  return with_alt(upper, static_cast<BYTE>(letter));
}

ScriptedUser& ScriptedUser::alt_key(WORD vk) { return with_alt(vk, 0); }

ScriptedUser& ScriptedUser::click(INT control_id) {
  return click_at([control_id] { return ControlCentre(ActiveDialog(), control_id); });
}

ScriptedUser& ScriptedUser::click_at(std::function<POINT()> where) {
  return then([this, where = std::move(where)] { session_.click(where()); });
}

HWND ActiveDialog() { return GetActiveWindow(); }

std::string WindowTextOf(HWND window) {
  char text[512];
  GetWindowText(window, text, sizeof text);
  return text;
}

POINT ControlCentre(HWND dialog, INT id) {
  RECT rect;
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  return Point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

INT FocusedId() {
  const HWND focus = GetFocus();
  // A window that is not a child has no control id, so it gives 0, as does having no focus.
  return focus && (static_cast<DWORD>(GetWindowLong(focus, GWL_STYLE)) & WS_CHILD)
             ? GetDlgCtrlID(focus)
             : 0;
}

bool ControlEnabled(INT id) { return IsWindowEnabled(GetDlgItem(ActiveDialog(), id)) != 0; }

std::string ControlText(INT id) { return WindowTextOf(GetDlgItem(ActiveDialog(), id)); }
