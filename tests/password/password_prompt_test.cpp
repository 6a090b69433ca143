// The password prompt (2001) and the incorrect-password box (2002), as the closing check of the
// saver runs them over a full-screen window, driven with the keyboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/shared_values.h"
#include "password/check_saver_password.h"
#include "platform/diagnostics.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/control_ids.h"
#include "tests/support/dialog_fixture.h"

namespace {

using namespace password_prompt_ids;


// Sets up a black, topmost 640 by 480 window in the role of the running saver, turns protection
// on, and lets a scripted user answer the password check over it. A test stores a password if it
// needs one and queues its steps on user() first, because CheckSaverPassword(saver_) returns after
// the prompt is gone. The result is true when the saver may close and false when it must go on
// running. A wrong entry brings up a second box owned by the prompt, and dismissing it ends that
// check with false, so another try takes another call.
class password_prompt : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = SaverInstance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "SaverStandIn";
    ASSERT_NE(RegisterClass(&wc), 0);
    saver_ = CreateWindowEx(WS_EX_TOPMOST, "SaverStandIn", "", WS_POPUP | WS_VISIBLE, 0, 0, 640,
                            480, 0, 0, SaverInstance, nullptr);
    ASSERT_NE(saver_, 0);
    SetProtection(true);
  }

  // The incorrect-password box has the caption "Demo" too; the owner tells them apart, as the
  // prompt belongs to the saver window and the box to the prompt.
  bool IsPrompt(HWND window) const {
    return window && GetWindowWord(window, GWW_HWNDPARENT) == saver_ &&
           WindowTextOf(window) == "Demo";
  }

  // The caller passes the prompt's handle, saved while it was active, because the active dialog is
  // now the box.
  void ExpectIncorrectPasswordBox(HWND prompt) {
    const HWND box = ActiveDialog();
    EXPECT_NE(box, prompt);
    ExpectMessageBox("Incorrect password;\n\nCheck your screen saver password and try again.",
                     "Demo");
    EXPECT_EQ(GetWindowWord(box, GWW_HWNDPARENT), prompt);
    EXPECT_EQ(SendDlgItemMessage(box, kIcon, STM_GETICON, 0, 0), LoadIcon(0, IDI_HAND));
    EXPECT_FALSE(IsWindowEnabled(prompt)) << "the prompt owns the box";
  }

  HWND saver_ = 0;
};

TEST_F(password_prompt, NoPromptWithoutProtection) {
  struct Case {
    const char* name;
    std::optional<const char*> flag;
  };
  const Case cases[] = {{"no flag", std::nullopt}, {"flag 0", "0"}};
  StorePassword("Secret");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A null value deletes the key. Either way this undoes the protection that SetUp() turned on.
    WritePrivateProfileString(SaverAppName, "PWProtected", c.flag ? *c.flag : nullptr,
                              "control.ini");
    // This step is a trap: it can run when a dialog comes up and takes it from the queue, so a
    // count of 0 steps proves there was none.
    user().then([] { ADD_FAILURE() << "a dialog came up"; });
    EXPECT_TRUE(CheckSaverPassword(saver_));
    EXPECT_EQ(user().steps_run(), 0);
  }
}

// A running protected saver stays protected when control.ini can no longer be read (its last
// contents count, the password too); a control.ini that was deleted means no protection.
TEST_F(password_prompt, AnUnreadableControlIniKeepsTheSaverProtected) {
  StorePassword("Secret");
  // This first check is needed: it makes the saver read control.ini while it is still readable,
  // and those contents are what the later checks fall back on.
  user().press(VK_ESCAPE);
  EXPECT_FALSE(CheckSaverPassword(saver_));  // the saver has read its settings

  std::filesystem::remove(PathOf("control.ini"));
  std::filesystem::create_directory(PathOf("control.ini"));  // there, but unreadable
  user()
      .then([&] { EXPECT_TRUE(IsPrompt(ActiveDialog())) << "the saver opened without its password"; })
      .press(VK_ESCAPE);
  EXPECT_FALSE(CheckSaverPassword(saver_));
  // The right password still opens the saver, so the remembered contents serve for the comparison
  // as well as for the protection flag.
  user().type("secret").press(VK_RETURN);
  EXPECT_TRUE(CheckSaverPassword(saver_));

  // This removes the directory, so now nothing bears the name, which counts as no protection
  // rather than as a failed read.
  std::filesystem::remove(PathOf("control.ini"));
  user().then([] { ADD_FAILURE() << "a prompt without a control.ini"; });
  EXPECT_TRUE(CheckSaverPassword(saver_));
  // One step in the first check, two in the second and two in the third make 5; the trap queued
  // last must not have run.
  EXPECT_EQ(user().steps_run(), 5);
}

TEST_F(password_prompt, EntriesAgainstTheStoredPassword) {
  struct Case {
    std::optional<const char*> stored;  // typed form; nullopt: no key
    const char* typed;
    bool right;
  };
  // "Secre" and "Secrets" guard against comparing just a common beginning. Protection without a
  // password, whether the key is missing or empty, still prompts, and then an empty entry is the
  // right one.
  const Case cases[] = {
      {"Secret", "Secret", true},  {"Secret", "secret", true}, {"Secret", "SECRET", true},
      {"Secret", "sEcReT", true},  {"Secret", "Secre", false}, {"Secret", "Secrets", false},
      {"Secret", "", false},       {std::nullopt, "", true},   {std::nullopt, "x", false},
      {"", "", true},              {"", "x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored.value_or("(none)")) + " typed as '" + c.typed + "'");
    if (c.stored) {
      StorePassword(*c.stored);
    } else {
      // The password of an earlier case is still in the file, so the key has to be deleted.
      WritePrivateProfileString("ScreenSaver", "Password", nullptr, "control.ini");
    }
    // Read after the case's password is in place, so that a difference later can come from the
    // check alone.
    const std::string before = ReadFile("control.ini");
    HWND prompt = 0;
    user().then([&] {
      prompt = ActiveDialog();
      EXPECT_TRUE(IsPrompt(prompt));
      EXPECT_EQ(FocusedId(), kPasswordField);
    });
    if (*c.typed) user().type(c.typed);
    user().press(VK_RETURN);
    if (!c.right) {
      // A wrong entry needs one more Enter, to dismiss the box, before the check can return.
      user().then([&] { ExpectIncorrectPasswordBox(prompt); }).press(VK_RETURN);
    }
    EXPECT_EQ(CheckSaverPassword(saver_), c.right ? TRUE : FALSE);
    EXPECT_FALSE(IsWindow(prompt));
    EXPECT_TRUE(IsWindowEnabled(saver_)) << "the saver window is enabled again";
    EXPECT_EQ(GetActiveWindow(), saver_);
    EXPECT_EQ(ReadFile("control.ini"), before) << "the check wrote to the settings";
  }
}

TEST_F(password_prompt, PromptIsCentredOverTheDisabledSaver) {
  user()
      .then([&] {
        const HWND prompt = ActiveDialog();
        ASSERT_TRUE(IsPrompt(prompt));
        RECT r;
        GetWindowRect(prompt, &r);
        // Half the width is taken off the middle of the screen: a prompt 300 wide has left at 320
        // + (-300) / 2 = 170 and right at 470. The division rounds toward zero, so a width of 301
        // gives -150 and also 170.
        EXPECT_EQ(r.left, 640 / 2 + (r.left - r.right) / 2);
        EXPECT_EQ(r.top, 480 / 2 + (r.top - r.bottom) / 2);
        EXPECT_FALSE(IsWindowEnabled(saver_));
        EXPECT_EQ(SendDlgItemMessage(prompt, kIcon, STM_GETICON, 0, 0),
                  LoadIcon(0, IDI_EXCLAMATION));
        EXPECT_EQ(WindowTextOf(GetDlgItem(prompt, -1)),
                  "The screen saver you are using is password protected.  You must type in the "
                  "screen saver password to turn off the screen saver.");
      })
      .type("abc")
      .then([&] { Snapshot("password_prompt"); })
      .press(VK_ESCAPE);
  EXPECT_FALSE(CheckSaverPassword(saver_));
}

// Alt+F4, the system menu's greyed Close, the task list (Ctrl+Esc among its ways), hot keys and
// window switching do nothing while the prompt is up, nor does the display losing the focus;
// Cancel ends it.
TEST_F(password_prompt, PromptSwallowsClosingAndSwitching) {
  HWND prompt = 0;
  bool still_up = false;  // the steps after the attempts ran: the prompt was still there
  user()
      .then([&] { prompt = ActiveDialog(); })
      .alt_key(VK_F4)
      .alt(' ')
      .then([&] { Snapshot("password_prompt_system_menu"); })
      .press(VK_RETURN)  // on the greyed Close
      .then([&] {
        // Posted messages wait in the queue until this step has returned, so their effect is
        // checked in a later step.
        for (const WPARAM command : {SC_CLOSE, SC_TASKLIST, SC_HOTKEY, SC_NEXTWINDOW,
                                     SC_PREVWINDOW}) {
          PostMessage(prompt, WM_SYSCOMMAND, command, 0);
        }
      })
      .then([&] {
        // Ctrl+Esc is put together by hand: an Escape key-down whose control flag is set before it
        // goes into the session's input.
        InputEvent escape = input_events::KeyDown(VK_ESCAPE, 0x1B, false, session().now_ms());
        escape.control = true;
        session().script(escape);
      })
      .then([&] { session().focus_lost(); })
      .then([&] {
        // A false result cannot tell a prompt that was closed too early from one that was
        // cancelled at the end; this flag can, as it is set after the attempts and before Cancel.
        still_up = true;
        EXPECT_EQ(ActiveDialog(), prompt);
        EXPECT_TRUE(IsPrompt(prompt));
        const HMENU menu = GetSystemMenu(prompt, FALSE);
        // EnableMenuItem() returns the item's earlier state, and asking for the same greyed state
        // leaves the menu unchanged.
        EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED),
                  MF_GRAYED | MF_DISABLED)
            << "Close is greyed";
      })
      .click(IDCANCEL);
  EXPECT_FALSE(CheckSaverPassword(saver_));
  EXPECT_TRUE(still_up);
  EXPECT_FALSE(IsWindow(prompt));
}

// The box keeps the activation until it is dismissed; then the prompt is gone, and the next
// check opens a new prompt with an empty field.
TEST_F(password_prompt, IncorrectPasswordBoxThenAFreshPrompt) {
  StorePassword("Secret");
  HWND prompt = 0;
  HWND box = 0;
  user()
      .then([&] { prompt = ActiveDialog(); })
      .type("wrong")
      .press(VK_RETURN)
      .then([&] {
        box = ActiveDialog();
        ExpectIncorrectPasswordBox(prompt);
        Snapshot("incorrect_password_box");
        // The display loses the focus while the box is up; the next step checks that the box is
        // still the active dialog.
        session().focus_lost();
      })
      .then([&] { EXPECT_EQ(ActiveDialog(), box); })
      .press(VK_ESCAPE);
  EXPECT_FALSE(CheckSaverPassword(saver_));
  EXPECT_FALSE(IsWindow(box));
  EXPECT_FALSE(IsWindow(prompt));

  // The earlier "wrong" must not linger in the field, or "secret" would be added to it and
  // refused.
  user().then([&] { EXPECT_EQ(ControlText(kPasswordField), ""); }).type("secret").press(VK_RETURN);
  EXPECT_TRUE(CheckSaverPassword(saver_));
}

TEST_F(password_prompt, FieldTakesNoTwentyFirstCharacter) {
  StorePassword("abcdefghijklmnopqrst");  // 20 characters
  user()
      .type("abcdefghijklmnopqrstuvwxy")
      .then([&] { EXPECT_EQ(ControlText(kPasswordField).size(), 20u); })
      .press(VK_RETURN);
  // The five letters beyond the twentieth were dropped in the field, so the entry equals the
  // stored 20; an entry of 25 would have been refused as too long.
  EXPECT_TRUE(CheckSaverPassword(saver_));
}

TEST_F(password_prompt, PromptThatCannotBeMadeAnswersNo) {
  for (const Fault fault : {Fault::MakeProcInstance, Fault::CreateDialog}) {
    // Counted before the fault, so that a procedure instance left behind would show: when the
    // dialog itself cannot be created, its instance may already exist and must be freed.
    const int instances_before = LiveObjects(ObjectKind::ProcInstance);
    InjectFault(fault);
    user().then([] { ADD_FAILURE() << "a dialog came up"; });
    // A prompt that cannot be shown counts as a refusal, so running short of resources does not
    // open a protected saver.
    EXPECT_FALSE(CheckSaverPassword(saver_));
    EXPECT_EQ(LiveObjects(ObjectKind::ProcInstance), instances_before);
    EXPECT_TRUE(IsWindowEnabled(saver_));
  }
}

}  // namespace
