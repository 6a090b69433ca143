// A person at the headless screen, for tests of modal dialogs. A modal loop does not return
// until its dialog ends, so the test writes the person's actions down first, as steps, and then
// starts the dialog: one step runs at each tick of a timer (which the modal loops dispatch like
// any message), looks at what is on the screen now (the active dialog, the focus) and scripts
// the input that comes next. When the steps run out the timer stops; a dialog still waiting for
// input then starves the loop, which the headless session reports by throwing.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "tests/support/headless_session.h"

class ScriptedUser {
 public:
  explicit ScriptedUser(HeadlessSession& session);
  ~ScriptedUser();
  ScriptedUser(const ScriptedUser&) = delete;
  ScriptedUser& operator=(const ScriptedUser&) = delete;

  // A step of its own: checks, or input of any kind.
  ScriptedUser& then(std::function<void()> step);
  // Common steps, each one tick.
  ScriptedUser& type(std::string_view text);
  ScriptedUser& press(WORD vk, BYTE character = 0);
  ScriptedUser& press_with_shift(WORD vk);
  ScriptedUser& alt(char letter);                // Alt with a letter, or Alt+Space
  ScriptedUser& alt_key(WORD vk);                // Alt with a key that types nothing (F4)
  ScriptedUser& click(INT control_id);           // the centre of a control of the active dialog
  ScriptedUser& click_at(std::function<POINT()> where);

  // How many steps have run.
  int steps_run() const { return steps_run_; }

 private:
  static void Tick(HWND, UINT, UINT, DWORD);
  void Start();
  // A step: `vk` (typing `character`) pressed while Alt is held.
  ScriptedUser& with_alt(WORD vk, BYTE character);

  HeadlessSession& session_;
  std::deque<std::function<void()>> steps_;
  UINT timer_ = 0;
  int steps_run_ = 0;
};

// What the person sees: the active window (a dialog or message box), its controls.
HWND ActiveDialog();
std::string WindowTextOf(HWND window);
// The screen point at the centre of control `id` of `dialog`.
POINT ControlCentre(HWND dialog, INT id);
// The id of the control that has the focus, 0 when none of a dialog has it.
INT FocusedId();
// Is control `id` of the active dialog enabled?
bool ControlEnabled(INT id);
// The text of control `id` of the active dialog.
std::string ControlText(INT id);
