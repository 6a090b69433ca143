// The change-password dialog (2000): setting, changing and removing the password, the checks
// of the old and the retyped password, the fields' limit, and help.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "common/shared_values.h"
#include "password/change_password_dialog.h"
#include "platform/diagnostics.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user/user_extras.h"
#include "resources/control_ids.h"
#include "tests/support/dialog_fixture.h"

namespace {

using namespace change_password_ids;


// Plays a scripted user against the modal change-password dialog and checks what it shows and what
// it leaves in control.ini. A test first queues keys, clicks and check callbacks on user(), then
// calls Run(), which blocks while the queued steps play in order and returns 1 when the password
// was stored or removed, 0 when the dialog was cancelled. Checks of the controls therefore belong
// in queued callbacks, while checks of the stored password come after Run(). A test that opens the
// dialog several times queues a fresh script before each Run().
constexpr char kWrongOld[] =
    "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then "
    "try again.";
constexpr char kMismatch[] =
    "The values for New Password and Retype New Password do not match.\n\nTry again.";

class password_change_dialog : public DialogTest {
 protected:
  // The owner is 0, so the dialog runs on its own with no window disabled beneath it; the result
  // is the value its dialog procedure ends it with.
  INT Run() {
    return DialogBox(SaverInstance, MAKEINTRESOURCE(kChangePasswordDialogId), 0,
                     DLGCHANGEPASSWORD);
  }

  // Is the look of control `id` the default button's?
  static bool LooksDefault(INT id) {
    // The low four bits of a button's style hold its type, so the window bits are masked off
    // first: 0x50010001 & 0x0F is 1, BS_DEFPUSHBUTTON, while 0x50010000 gives 0, a plain push
    // button.
    return (static_cast<DWORD>(GetWindowLong(GetDlgItem(ActiveDialog(), id), GWL_STYLE)) &
            0x0F) == BS_DEFPUSHBUTTON;
  }

  using DialogTest::ExpectMessageBox;
  // A message box is up with this text and caption, and with the red stop sign or no icon.
  void ExpectMessageBox(const char* text, const char* caption, bool stop_sign) {
    // Text and caption are left to the inherited check. The using-declaration above keeps it
    // reachable, since the overload declared here would otherwise hide it.
    ExpectMessageBox(std::string(text), std::string(caption));
    RECT rect;
    GetWindowRect(ActiveDialog(), &rect);
    // The icon is judged by what was drawn: pure red pixels are counted inside the box's own
    // rectangle, so red elsewhere on the screen does not count.
    const std::size_t red = session().screen().count_pixels(rect, 0xFF0000);
    if (stop_sign) {
      EXPECT_GT(red, 100u) << "no stop sign";
    } else {
      EXPECT_EQ(red, 0u) << "an icon where none belongs";
    }
  }
};

// Is the help window up? It stands at the top right of the screen.
bool HelpWindowShown() {
  // The point may hit a control inside the help window, so the loop climbs to the first window
  // that is not a child; its title must then begin with "Help - ". No window at the point means no
  // help.
  HWND window = WindowFromPoint(POINT{600, 40});
  while (window && (static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & WS_CHILD)) {
    window = GetParent(window);
  }
  return window && WindowTextOf(window).rfind("Help - ", 0) == 0;
}

TEST_F(password_change_dialog, NoPasswordStoredEnterCancelsUntilANewOneIsTyped) {
  user()
      .then([&] {
        EXPECT_FALSE(ControlEnabled(kOldField));
        EXPECT_FALSE(ControlEnabled(kOldLabel));
        EXPECT_TRUE(ControlEnabled(kNewField));
        EXPECT_FALSE(ControlEnabled(IDOK));
        EXPECT_TRUE(LooksDefault(IDCANCEL));
        EXPECT_EQ(FocusedId(), kNewField);
      })
      .press(VK_RETURN);
  // With nothing typed, OK is disabled and Cancel is the default button, so Enter cancels and not
  // even an empty control.ini is created.
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(EntryCount(), 0u);

  user()
      .type("a")
      .then([&] {
        EXPECT_TRUE(ControlEnabled(IDOK));
        EXPECT_TRUE(LooksDefault(IDOK));
        EXPECT_FALSE(LooksDefault(IDCANCEL));
      })
      .press(VK_BACK)
      .then([&] {
        EXPECT_FALSE(ControlEnabled(IDOK));
        EXPECT_TRUE(LooksDefault(IDCANCEL));
      })
      .type("Rose")
      .press(VK_TAB)
      .type("rOSE")
      .press(VK_RETURN);
  EXPECT_EQ(Run(), 1);
  // "Rose" and "rOSE" count as the same password, because case is ignored; what is stored is the
  // scrambled upper-case form.
  EXPECT_EQ(StoredPassword(), Scrambled("ROSE"));
  EXPECT_EQ(Permissions("control.ini"), 0600u);
}

// A "control.ini" that was there keeps its permissions when the password is written into it.
TEST_F(password_change_dialog, ExistingControlIniKeepsItsPermissions) {
  WriteFile("control.ini", "[Other]\nKey=1\n");
  // 0640 differs from the 0600 that a newly made control.ini gets, so a save that replaced the
  // file with a new one would show up here.
  ASSERT_EQ(chmod(PathOf("control.ini").c_str(), 0640), 0);
  user().type("Rose").press(VK_TAB).type("Rose").press(VK_RETURN);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(StoredPassword(), Scrambled("ROSE"));
  EXPECT_EQ(Profile("control.ini", "Other", "Key"), "1");
  EXPECT_EQ(Permissions("control.ini"), 0640u);
}

// A password that could not be stored is told, and the dialog stays: the user must not believe
// the saver protected by a password that is not there.
TEST_F(password_change_dialog, APasswordThatCannotBeStoredIsToldAndTheDialogStays) {
  // A directory under the file's name makes the write fail, with a reason that the message can
  // quote.
  std::filesystem::create_directory(PathOf("control.ini"));
  char windows_directory[144];
  GetWindowsDirectory(windows_directory, sizeof windows_directory);
  user()
      .type("Rose").press(VK_TAB).type("Rose").press(VK_RETURN)
      .then([&] {
        ExpectMessageBox(std::string("The settings could not be saved in ") + windows_directory +
                             "/control.ini: Is a directory.",
                         "Demo");
      })
      .press(VK_RETURN)
      .then([&] {
        EXPECT_EQ(WindowTextOf(ActiveDialog()), "Change Password") << "the dialog closed";
        // With the obstacle gone, the next Enter has to succeed with the text still in the fields;
        // nothing is typed again.
        std::filesystem::remove(PathOf("control.ini"));
      })
      .press(VK_RETURN);
  EXPECT_EQ(Run(), 1);
  // Five steps up to the message check, then Enter, the second check and the last Enter make 8; a
  // call of type() is one step however long its text. A smaller number would mean the dialog ended
  // early and skipped checks.
  EXPECT_EQ(user().steps_run(), 8);
  EXPECT_EQ(StoredPassword(), Scrambled("ROSE"));
}

TEST_F(password_change_dialog, RightOldPasswordInAnyCaseChangesOrRemovesIt) {
  struct Case {
    const char* old_typed;
    const char* new_typed;
    // An empty text stands for a password entry without a value; a missing entry would read
    // "(missing)".
    std::string stored_after;
  };
  const Case cases[] = {
      {"tulip", "Daisy", Scrambled("DAISY")},
      {"TULIP", "", ""},  // new and retype left empty: no password
      {"TuLiP", "tulip", Scrambled("TULIP")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old_typed);
    // The round before changed or removed the password, so it is stored anew for each case.
    StorePassword("Tulip");
    user()
        .then([&] {
          EXPECT_EQ(FocusedId(), kOldField);
          for (const INT id : {kNewField, kNewLabel, kRetypeField, kRetypeLabel}) {
            EXPECT_FALSE(ControlEnabled(id)) << id;
          }
          EXPECT_TRUE(LooksDefault(IDOK));
        })
        .type(c.old_typed)
        .then([&] {
          // Typing in the old field opens the new and retype fields at once; whether the old
          // password is right is judged at OK.
          for (const INT id : {kNewField, kNewLabel, kRetypeField, kRetypeLabel}) {
            EXPECT_TRUE(ControlEnabled(id)) << id;
          }
        });
    // For the empty case the script stays in the old field and goes straight to Enter, leaving
    // both new fields empty, which removes the password.
    if (*c.new_typed) {
      user().press(VK_TAB).type(c.new_typed).press(VK_TAB).type(c.new_typed);
    }
    user().press(VK_RETURN);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(StoredPassword(), c.stored_after);
  }
}

TEST_F(password_change_dialog, WrongOldPasswordEmptiesTheFields) {
  for (const char* old_typed : {"", "tulips"}) {
    SCOPED_TRACE(old_typed);
    StorePassword("Tulip");
    if (*old_typed) {
      user().type(old_typed).press(VK_TAB).type("new").press(VK_TAB).type("new");
    }
    // A click moves the focus to OK, so the later focus check shows that the dialog itself put it
    // back on the old field.
    user()
        .click(IDOK)
        .then([&] {
          ExpectMessageBox(kWrongOld, "Change Password", true);
          Snapshot("wrong_old_password");
        })
        .press(VK_RETURN)
        .then([&] {
          EXPECT_EQ(WindowTextOf(ActiveDialog()), "Change Password");
          for (const INT id : {kOldField, kNewField, kRetypeField}) {
            EXPECT_EQ(ControlText(id), "") << id;
          }
          EXPECT_EQ(FocusedId(), kOldField);
          EXPECT_FALSE(ControlEnabled(kNewField)) << "emptying the old field disabled it";
        })
        .press(VK_ESCAPE);
    EXPECT_EQ(Run(), 0);
    // The scrambling ignores case, so this is the text StorePassword() wrote, untouched by the
    // failed attempt.
    EXPECT_EQ(StoredPassword(), Scrambled("Tulip"));
  }
}

TEST_F(password_change_dialog, MismatchEmptiesNewAndRetype) {
  user()
      .type("Rose")
      .press(VK_TAB)
      .type("Roses")
      .press(VK_RETURN)
      .then([&] { ExpectMessageBox(kMismatch, "Change Password", true); })
      .press(VK_RETURN)
      .then([&] {
        // "Rose" is the beginning of "Roses", so a comparison that stopped at the shorter text
        // would let this pair through. After the message the dialog is as it was at opening, OK
        // disabled included.
        EXPECT_EQ(ControlText(kNewField), "");
        EXPECT_EQ(ControlText(kRetypeField), "");
        EXPECT_EQ(FocusedId(), kNewField);
        EXPECT_FALSE(ControlEnabled(IDOK));
      })
      .press(VK_ESCAPE);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(StoredPassword(), "(missing)");
}

TEST_F(password_change_dialog, EachFieldTakesNoTwentyFirstCharacter) {
  StorePassword("abcdefghijklmnopqrst");
  const std::string typed = "abcdefghijklmnopqrstuvwxyz";
  user().type(typed);
  // The same 26 letters go into the new and the retype field, after the old one above.
  for (int field = 0; field < 2; ++field) user().press(VK_TAB).type(typed);
  user()
      .then([&] {
        for (const INT id : {kOldField, kNewField, kRetypeField}) {
          EXPECT_EQ(ControlText(id), typed.substr(0, 20)) << id;
        }
      })
      .press(VK_RETURN);
  EXPECT_EQ(Run(), 1);  // the old password matched its 20 characters
  EXPECT_EQ(StoredPassword(), Scrambled("ABCDEFGHIJKLMNOPQRST"));
}

TEST_F(password_change_dialog, HelpUnavailableSaysSoAndTheDialogStays) {
  // The fault has to be set before Run(), so that it is waiting when Alt+H asks for help during
  // the dialog.
  InjectFault(Fault::WinHelp);
  user()
      .type("Rose")
      .alt('h')
      .then([&] {
        ExpectMessageBox(
            "Not enough memory to start Help.\n\nQuit one or more applications to increase "
            "available memory, and then try again.",
            "Demo", false);
      })
      .press(VK_RETURN)
      .then([&] {
        EXPECT_EQ(WindowTextOf(ActiveDialog()), "Change Password");
        // The shortcut neither added an "h" to the field nor cost the user what was typed.
        EXPECT_EQ(ControlText(kNewField), "Rose");
      })
      .press(VK_ESCAPE);
  EXPECT_EQ(Run(), 0);
}

// The help window answers the keyboard like a dialog while the change-password dialog runs.
TEST_F(password_change_dialog, HelpWindowClosesWithEscape) {
  user()
      .alt('h')
      .then([] { EXPECT_TRUE(HelpWindowShown()); })
      .press(VK_ESCAPE)
      .then([] {
        EXPECT_FALSE(HelpWindowShown());
        EXPECT_EQ(WindowTextOf(ActiveDialog()), "Change Password");
      })
      .press(VK_ESCAPE);
  // The first Escape went to the help window, the second to the dialog; had the dialog taken the
  // first, the check between them would not have found it active.
  EXPECT_EQ(Run(), 0);
}

// Once help was started, every later close of the dialog asks help to quit, also after an
// opening in which help was never asked for.
TEST_F(password_change_dialog, HelpQuitsAtEveryCloseOnceStarted) {
  // The flag outlives the dialog, so it is cleared here to keep an earlier test's help from
  // counting.
  HelpStarted = 0;
  // The handle exists once Run() has opened the dialog, so a queued step fetches it, and
  // click_at() gets a lambda that works out the point when its turn comes.
  HWND dialog = 0;
  user()
      .then([&] { dialog = ActiveDialog(); })
      .click(kHelpButton)
      .then([&] {
        EXPECT_TRUE(HelpWindowShown());
        EXPECT_NE(ActiveDialog(), dialog);
        EXPECT_NE(ControlText(100).find("Retype New Password"), std::string::npos);
        Snapshot("help_window");
      })
      .click_at([&] { return ControlCentre(dialog, kNewField); })  // back to the dialog
      .then([&] { EXPECT_EQ(ActiveDialog(), dialog); })
      .press(VK_ESCAPE);
  EXPECT_EQ(Run(), 0);
  // The flag stays set after help has quit; the second half depends on that.
  EXPECT_EQ(HelpStarted, 1);
  EXPECT_FALSE(HelpWindowShown());

  // Help opened from elsewhere while the dialog runs a second time without asking for it.
  user()
      .then([&] {
        dialog = ActiveDialog();
        // This call goes past the dialog's Help button, so the dialog has not asked for help in
        // this run, and what makes its close quit help is the flag left from the first run.
        WinHelp(0, "control.hlp", HELP_CONTEXT, kChangePasswordHelpContext);
      })
      .click_at([&] { return ControlCentre(dialog, kNewField); })
      .then([&] { EXPECT_TRUE(HelpWindowShown()); })
      .press(VK_ESCAPE);
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(HelpWindowShown()) << "no HELP_QUIT at the second close";
}

}  // namespace
