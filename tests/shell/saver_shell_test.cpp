// The main routine: the command line and its modes, the exit codes, a second instance, the pen
// extension's registration, the platform failures it meets, and the F1 help hook.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/shared_values.h"
#include "platform/diagnostics.h"
#include "platform/module.h"
#include "platform/user.h"
#include "shell/help_hook.h"
#include "shell/main_routine.h"
#include "tests/support/saver_world.h"

namespace {

// Runs WinMain inside a simulated world and judges it by its exit code, the ticks of the show and
// the counts of live windows, hooks and procedure instances. WinMain returns only when its mode is
// over, so input is scripted and observers are installed before the call. The observers see each
// message as it is dispatched, which is how state that is gone again by the return gets checked. A
// separate fixture calls the F1 hook directly, with a recording hook behind it, and the last test
// follows F1 through the real set-up dialog.
constexpr HINSTANCE kAnotherInstance = 0x7F00;

LRESULT PlainWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

// A window of another program's kind: the owner a "/c" start finds active.
HWND MakeWindow(HINSTANCE instance, DWORD style, HWND parent) {
  WNDCLASS wc{};
  wc.lpfnWndProc = PlainWindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = "SaverTestWindow";
  RegisterClass(&wc);  // fails harmlessly once the class exists
  return CreateWindowEx(0, "SaverTestWindow", "", style, 10, 10, 100, 80, parent, 0, instance,
                        nullptr);
}

// A world with a catalogue and the settings, ready for WinMain.
void Prepare(SaverWorld& world) {
  world.write_catalogue({Picture("a", "Alpha", SolidPicture(8, 8, kRed))});
  world.write_settings({.speed = 5});
}

// WinMain takes a writable command line, hence the copy into a string that lives until the call
// returns. A nonzero previous instance makes the start a second one.
INT RunWinMain(SaverWorld& world, const char* command_line, HINSTANCE previous = 0) {
  std::string line = command_line;
  return WinMain(world.instance(), previous, line.data(), SW_SHOWNORMAL);
}

// The two set-up modes differ in whether the window active at the start becomes the dialog's
// owner.
enum class Mode { Saver, SetUpOwned, SetUpUnowned };

struct CommandLineCase {
  const char* line;
  Mode mode;
};

void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class shell_command_line : public ::testing::TestWithParam<CommandLineCase> {};

// Escape ends either mode: it is input to the saver and Cancel to the set-up dialog.
TEST_P(shell_command_line, WholeLineCaseIgnoredPicksTheMode) {
  const CommandLineCase& c = GetParam();
  SaverWorld world(320, 240);
  Prepare(world);
  // This window has to be active before WinMain starts, or a "/c" run would have no owner to find.
  const HWND other = MakeWindow(world.instance(), WS_POPUP | WS_VISIBLE, 0);
  SetActiveWindow(other);
  bool owner_disabled = false;
  // A modal dialog disables its owner only while it is open, so the state is sampled at each
  // message and kept once seen; after WinMain returns it would be too late.
  world.on_dispatch([&](const MSG&) { owner_disabled |= IsWindowEnabled(other) == 0; });
  world.session().key_press(VK_ESCAPE, 0x1B, false, 500);

  SaverWindow = 0x1234;  // set-up mode clears it; saver mode replaces it
  const INT exit_code = RunWinMain(world, c.line);
  switch (c.mode) {
    case Mode::Saver:
      EXPECT_EQ(exit_code, 0);
      EXPECT_GE(world.ticks(), 1);
      EXPECT_FALSE(IsWindow(SaverWindow));
      break;
    case Mode::SetUpOwned:
    case Mode::SetUpUnowned:
      // A set-up run whose dialog opened returns 1 even when it was cancelled.
      EXPECT_EQ(exit_code, 1);
      EXPECT_EQ(world.ticks(), 0);
      EXPECT_EQ(SaverWindow, 0);
      EXPECT_EQ(owner_disabled, c.mode == Mode::SetUpOwned);
      break;
  }
}

// Only the exact one-letter forms count, with an optional single slash or dash. A trailing space,
// an argument or a second slash makes the line unknown, and that opens the set-up dialog without
// an owner, as an empty line does.
INSTANTIATE_TEST_SUITE_P(
    Lines, shell_command_line,
    ::testing::Values(CommandLineCase{"/s", Mode::Saver}, CommandLineCase{"-s", Mode::Saver},
                      CommandLineCase{"s", Mode::Saver}, CommandLineCase{"/S", Mode::Saver},
                      CommandLineCase{"-S", Mode::Saver},
                      CommandLineCase{"/c", Mode::SetUpOwned},
                      CommandLineCase{"-C", Mode::SetUpOwned},
                      CommandLineCase{"c", Mode::SetUpOwned},
                      CommandLineCase{"", Mode::SetUpUnowned},
                      CommandLineCase{"/s ", Mode::SetUpUnowned},
                      CommandLineCase{"/s:5", Mode::SetUpUnowned},
                      CommandLineCase{"/s 1234", Mode::SetUpUnowned},
                      CommandLineCase{"/c x", Mode::SetUpUnowned},
                      CommandLineCase{"//s", Mode::SetUpUnowned},
                      CommandLineCase{"/p", Mode::SetUpUnowned}));

TEST(shell_modes, ASecondSaverMakesNoWindowAndEndsAtOnce) {
  SaverWorld world(320, 240);
  Prepare(world);
  // Counts are taken before the run and compared as differences, since the world may already hold
  // objects of its own.
  const int windows = LiveObjects(ObjectKind::Window);
  const int hooks = LiveObjects(ObjectKind::Hook);
  const int instances = LiveObjects(ObjectKind::ProcInstance);
  EXPECT_EQ(RunWinMain(world, "/s", kAnotherInstance), 0);
  EXPECT_EQ(world.ticks(), 0);
  EXPECT_EQ(SaverWindow, 0);
  EXPECT_EQ(LiveObjects(ObjectKind::Window), windows);
  // The teardown ran: the hook is gone with its procedure instance.
  EXPECT_EQ(LiveObjects(ObjectKind::Hook), hooks);
  EXPECT_EQ(LiveObjects(ObjectKind::ProcInstance), instances);
}

// The extension is a plain function with nowhere to carry state, so its calls go to a global. It
// outlives the tests, and each use must clear it first.
std::vector<std::pair<WORD, BOOL>> pen_calls;
void RecordPenCall(WORD flags, BOOL do_register) { pen_calls.emplace_back(flags, do_register); }

TEST(shell_modes, ThePenExtensionIsRegisteredAtStartAndReleasedAtTheEnd) {
  struct Case {
    const char* what;
    const char* line;
    HINSTANCE previous;
  };
  const Case cases[] = {{"a saver that runs", "/s", 0},
                        {"a second saver, with no window", "/s", kAnotherInstance},
                        {"set-up mode", "/c", 0}};
  for (const Case& c : cases) {
    SaverWorld world(320, 240);
    Prepare(world);
    InstallPenExtension(RecordPenCall);
    pen_calls.clear();
    world.session().key_press(VK_ESCAPE, 0x1B, false, 500);
    RunWinMain(world, c.line, c.previous);
    // Both calls carry flag 1: TRUE registers at the start, FALSE releases at the end. The pair is
    // due on every path, even where a second saver leaves without a window.
    const std::vector<std::pair<WORD, BOOL>> expected = {{1, TRUE}, {1, FALSE}};
    EXPECT_EQ(pen_calls, expected) << c.what;
  }
}

TEST(shell_modes, WithoutAPenExtensionNothingIsRegistered) {
  SaverWorld world(320, 240);
  Prepare(world);
  pen_calls.clear();
  world.session().key_press(VK_ESCAPE, 0x1B, false, 500);
  EXPECT_EQ(RunWinMain(world, "/s"), 0);
  EXPECT_TRUE(pen_calls.empty());
}

// What the platform can refuse, and what the module then does: the exit code, whether the show
// ran, and whether the F1 hook was in place while it did.
TEST(shell_modes, PlatformFailuresEndCleanly) {
  // skip is the number of calls that succeed before one fails. The F1 hook takes the first
  // procedure instance and the set-up dialog the second, so MakeProcInstance with skip 0 hits the
  // hook and with skip 1 the dialog. hook_installed is compared only in rows where the show runs.
  struct Case {
    const char* what;
    const char* line;
    Fault fault;
    int skip;
    INT exit_code;
    bool show_runs;
    bool hook_installed;
  };
  const Case cases[] = {
      {"no registered help message", "/s", Fault::RegisterWindowMessage, 0, 0, true, false},
      {"no procedure instance for the hook", "/s", Fault::MakeProcInstance, 0, 0, true, false},
      {"no window class", "/s", Fault::RegisterClass, 0, 0, false, true},
      {"no window", "/s", Fault::CreateWindow, 0, 0, false, true},
      {"no procedure instance for the set-up dialog", "/c", Fault::MakeProcInstance, 1, 0, false,
       true},
  };
  for (const Case& c : cases) {
    SaverWorld world(320, 240);
    Prepare(world);
    const int hooks = LiveObjects(ObjectKind::Hook);
    const int instances = LiveObjects(ObjectKind::ProcInstance);
    const int windows = LiveObjects(ObjectKind::Window);
    // Stays -1 if no timer message is dispatched, which matches neither expected count.
    int hooks_during_show = -1;
    world.on_dispatch([&](const MSG& msg) {
      if (msg.message == WM_TIMER) hooks_during_show = LiveObjects(ObjectKind::Hook) - hooks;
    });
    world.session().key_press(VK_ESCAPE, 0x1B, false, 500);
    // Armed last, so that building the world and writing its files cannot use up the single
    // failure.
    InjectFault(c.fault, c.skip, 1);
    EXPECT_EQ(RunWinMain(world, c.line), c.exit_code) << c.what;
    EXPECT_EQ(world.ticks() > 0, c.show_runs) << c.what;
    if (c.show_runs) {
      EXPECT_EQ(hooks_during_show, c.hook_installed ? 1 : 0) << c.what;
    }
    EXPECT_EQ(SaverHelpMessage != 0, c.fault != Fault::RegisterWindowMessage) << c.what;
    // Whatever step failed, the teardown must bring each count back to where it was before the
    // run.
    EXPECT_EQ(LiveObjects(ObjectKind::Hook), hooks) << c.what;
    EXPECT_EQ(LiveObjects(ObjectKind::ProcInstance), instances) << c.what;
    EXPECT_EQ(LiveObjects(ObjectKind::Window), windows) << c.what;
  }
}

// The hook called as a dialog's loop calls it, over a dialog with a control in a group box.
class shell_help_hook : public ::testing::Test {
 protected:
  // The order of the hooks matters. SetWindowsHook returns the hook installed before, so the
  // recorder goes in first and becomes PreviousHelpHook, the one the filter passes messages on to.
  // The control sits two levels below the dialog, so looking only at its direct parent would find
  // the group instead.
  shell_help_hook() : world_(320, 240) {
    SaverHelpMessage = RegisterWindowMessage(SaverAppName);
    dialog_ = MakeWindow(world_.instance(), WS_POPUP | WS_VISIBLE, 0);
    group_ = MakeWindow(world_.instance(), WS_CHILD | WS_VISIBLE, dialog_);
    control_ = MakeWindow(world_.instance(), WS_CHILD | WS_VISIBLE, group_);
    SetActiveWindow(dialog_);
    SetWindowsHook(WH_MSGFILTER, RecordPassedOn);
    PreviousHelpHook = SetWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
    passed_on = 0;
  }
  // Hooks come off in the reverse order, and the pointer is cleared so that no later call passes a
  // message on to this recorder.
  ~shell_help_hook() override {
    UnhookWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
    UnhookWindowsHook(WH_MSGFILTER, RecordPassedOn);
    PreviousHelpHook = nullptr;
  }

  // The result 7 differs from the filter's own 0 and 1, so a 7 from the filter shows that the
  // answer came from here.
  static LRESULT RecordPassedOn(INT, WPARAM, MSG*) {
    ++passed_on;
    return 7;
  }

  // The windows that received the help message.
  std::vector<HWND> HelpMessages() {
    std::vector<HWND> to;
    MSG msg{};
    // The range holds the help message alone, so other messages stay queued. Draining the queue
    // also leaves nothing over for the next case.
    while (PeekMessage(&msg, 0, SaverHelpMessage, SaverHelpMessage, PM_REMOVE)) {
      to.push_back(msg.hwnd);
    }
    return to;
  }

  SaverWorld world_;
  HWND dialog_ = 0, group_ = 0, control_ = 0;
  static inline int passed_on = 0;
};

TEST_F(shell_help_hook, F1InADialogBecomesOneHelpMessageToTheDialog) {
  struct Case {
    const char* what;
    INT code;
    UINT message;
    WPARAM key;
    HWND window;
    LRESULT result;
    std::vector<HWND> help_to;
    int passed_on;
  };
  // Three outcomes are told apart: 1 means F1 was taken and one help message posted, 7 that the
  // call went on to the previous hook, and 0 that the filter did neither, as in the loops of menus
  // and message boxes.
  const std::vector<Case> cases = {
      {"F1 on a control inside a group", MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, control_, 1,
       {dialog_}, 0},
      {"F1 on the dialog itself", MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, dialog_, 1, {dialog_}, 0},
      {"F1 with no window: the active dialog", MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, 0, 1,
       {dialog_}, 0},
      {"another key", MSGF_DIALOGBOX, WM_KEYDOWN, VK_F2, control_, 7, {}, 1},
      {"Alt+F1", MSGF_DIALOGBOX, WM_SYSKEYDOWN, VK_F1, control_, 7, {}, 1},
      {"releasing F1", MSGF_DIALOGBOX, WM_KEYUP, VK_F1, control_, 7, {}, 1},
      {"F1 in a menu's loop", MSGF_MENU, WM_KEYDOWN, VK_F1, control_, 0, {}, 0},
      {"F1 in a message box's loop", MSGF_MESSAGEBOX, WM_KEYDOWN, VK_F1, control_, 0, {}, 0},
      {"a negative code", -1, WM_KEYDOWN, VK_F1, control_, 7, {}, 1},
  };
  for (const Case& c : cases) {
    passed_on = 0;
    MSG msg{};
    msg.hwnd = c.window;
    msg.message = c.message;
    msg.wParam = c.key;
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(c.code, 0, &msg), c.result) << c.what;
    EXPECT_EQ(HelpMessages(), c.help_to) << c.what;
    EXPECT_EQ(passed_on, c.passed_on) << c.what;
  }
}

TEST_F(shell_help_hook, F1WithNoWindowAndNoActiveWindowIsPassedOn) {
  // With no window in the message the filter falls back on the active one; without that either,
  // there is no dialog to address.
  SetActiveWindow(0);
  ASSERT_EQ(GetActiveWindow(), 0);
  MSG msg{};
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_F1;
  EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_DIALOGBOX, 0, &msg), 7);
  EXPECT_TRUE(HelpMessages().empty());
}

}  // namespace

// F1 in the running set-up dialog reaches the dialog as one help message, never as a key.
TEST(shell_modes, F1InTheSetUpDialogIsOneHelpMessageToTheDialog) {
  SaverWorld world(640, 480);
  Prepare(world);
  HWND dialog = 0;  // the window active just before F1: the set-up dialog
  std::vector<HWND> help_to;
  int f1_keys_dispatched = 0;
  world.on_dispatch([&](const MSG& msg) {
    // Only the first movement counts: the message box that answers the help becomes active later
    // and must not replace the dialog.
    if (msg.message == WM_MOUSEMOVE && dialog == 0) dialog = GetActiveWindow();
    // Until the message is registered its number can be 0, which is also WM_NULL, so the zero test
    // keeps such messages out.
    if (SaverHelpMessage != 0 && msg.message == SaverHelpMessage) help_to.push_back(msg.hwnd);
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_F1) ++f1_keys_dispatched;
  });
  // The movement at 400 comes ahead of F1 at 500, which gives the observer a message at which to
  // note the dialog.
  world.session().move_to({1, 1}, 400);
  world.session().key_press(VK_F1, 0, false, 500);
  // The dialog answers help with a message box: Enter closes it, then Escape the dialog.
  world.session().key_press(VK_RETURN, '\r', false, 1'000);
  world.session().key_press(VK_ESCAPE, 0x1B, false, 1'500);
  EXPECT_EQ(RunWinMain(world, ""), 1);
  ASSERT_NE(dialog, 0);
  EXPECT_EQ(help_to, std::vector<HWND>{dialog});
  // The hook takes the key inside the dialog's loop, before it is dispatched, so the observer must
  // not see it.
  EXPECT_EQ(f1_keys_dispatched, 0);
}
