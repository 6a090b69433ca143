// The set-up dialog (2003) as set-up mode runs it, through the main routine (so the F1 hook is
// in place), driven with the keyboard and the mouse; and the files its confirmation writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/shared_values.h"
#include "platform/diagnostics.h"
#include "platform/gdi/rectangles.h"
#include "platform/kernel.h"
#include "platform/module.h"
#include "platform/user.h"
#include "resources/control_ids.h"
#include "tests/support/dialog_fixture.h"

namespace {

using namespace configure_ids;


class settings_configure_dialog : public DialogTest {
 protected:
  INT RunSetUp() {
    char line[] = "/c";
    return WinMain(SaverInstance, 0, line, 1);
  }

  // Files as a user who set the saver up before would have them.
  void StoreEarlierSettings() {
    WritePrivateProfileString(SaverAppName, "Speed", "20", "control.ini");
    WritePrivateProfileString(SaverAppName, "Full Screen", "1", "control.ini");
    WritePrivateProfileString(SaverAppName, "Show Text", "0", "control.ini");
    SetProtection(false);
    WriteProfileString("Windows", "ScreenSaveTimeOut", "120");
    WriteProfileString("Windows", "ScreenSaveActive", "0");
    WritePrivateProfileString("Boot", "SCRNSAVE.EXE", "other.scr", "System.ini");
  }
};

TEST_F(settings_configure_dialog, OpensWithDefaultsWhenNothingIsStored) {
  user()
      .then([&] {
        EXPECT_EQ(WindowTextOf(ActiveDialog()), "Screen Saver Sampler");
        EXPECT_EQ(ControlText(kSecondsField), "50");
        EXPECT_EQ(ControlText(kMinutesField), "5");
        EXPECT_EQ(FocusedId(), kMinutesField);
        EXPECT_FALSE(IsDlgButtonChecked(ActiveDialog(), kStretchBox));
        EXPECT_TRUE(IsDlgButtonChecked(ActiveDialog(), kTitlesBox));
        EXPECT_FALSE(IsDlgButtonChecked(ActiveDialog(), kPasswordSwitch));
        EXPECT_FALSE(ControlEnabled(kSetPasswordButton));
        Snapshot("configure_defaults");
      })
      .press(VK_ESCAPE);
  EXPECT_EQ(RunSetUp(), 1);
  EXPECT_EQ(user().steps_run(), 2);
  EXPECT_EQ(EntryCount(), 0u) << "cancelling wrote a file";
}

TEST_F(settings_configure_dialog, ConfirmingWritesTheSettingsAndMakesThisSaverCurrent) {
  user()
      .type("10")                 // the minutes field has the focus, its text selected
      .press(VK_TAB)
      .type("12")                 // Tab selected the seconds, typing replaces them
      .alt('e')                   // stretch on
      .click(kTitlesBox)          // titles off
      .alt('p')                   // protection on
      .then([&] { EXPECT_TRUE(ControlEnabled(kSetPasswordButton)); })
      .press(VK_RETURN);          // OK is the default button
  EXPECT_EQ(RunSetUp(), 1);

  EXPECT_EQ(Profile("control.ini", SaverAppName, "Speed"), "12");
  EXPECT_EQ(Profile("control.ini", SaverAppName, "Full Screen"), "1");
  EXPECT_EQ(Profile("control.ini", SaverAppName, "Show Text"), "0");
  EXPECT_EQ(Profile("control.ini", SaverAppName, "PWProtected"), "1");
  EXPECT_EQ(Profile("win.ini", "Windows", "ScreenSaveTimeOut"), "600");
  EXPECT_EQ(Profile("win.ini", "Windows", "ScreenSaveActive"), "1");
  char windows_directory[144];
  GetWindowsDirectory(windows_directory, sizeof windows_directory);
  EXPECT_EQ(Profile("System.ini", "Boot", "SCRNSAVE.EXE"),
            std::string(windows_directory) + "\\kovashow.scr");
  EXPECT_EQ(Permissions("control.ini"), 0600u) << "the file that holds the password is private";
}

TEST_F(settings_configure_dialog, TimeoutInSecondsForTheMinutesTyped) {
  struct Case {
    const char* minutes;
    const char* seconds_written;
  };
  const Case cases[] = {
      {"", "0"},          {"0", "0"},         {"x", "0"},          {"1", "60"},
      {"1092", "65520"},  {"1093", "65520"},  {"65535", "65520"},  {"65536", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    user().press(VK_DELETE);  // the selected minutes go
    if (*c.minutes) user().type(c.minutes);
    user().press(VK_RETURN);
    RunSetUp();
    EXPECT_EQ(Profile("win.ini", "Windows", "ScreenSaveTimeOut"), c.seconds_written);
  }
}

TEST_F(settings_configure_dialog, EmptiedSecondsAreStoredAsZero) {
  user().press(VK_TAB).press(VK_BACK).press(VK_RETURN);
  RunSetUp();
  EXPECT_EQ(Profile("control.ini", SaverAppName, "Speed"), "0");
}

TEST_F(settings_configure_dialog, PasswordSwitchEnablesSetPasswordAtOnce) {
  user()
      .click(kPasswordSwitch)
      .then([&] {
        EXPECT_TRUE(IsDlgButtonChecked(ActiveDialog(), kPasswordSwitch));
        EXPECT_TRUE(ControlEnabled(kSetPasswordButton));
      })
      .click(kPasswordSwitch)
      .then([&] {
        EXPECT_FALSE(IsDlgButtonChecked(ActiveDialog(), kPasswordSwitch));
        EXPECT_FALSE(ControlEnabled(kSetPasswordButton));
      })
      .press(VK_SPACE)  // the switch has the focus since the click
      .then([&] { EXPECT_TRUE(ControlEnabled(kSetPasswordButton)); })
      .press(VK_ESCAPE);
  RunSetUp();
}

// Every way of cancelling, after changes on screen, leaves every file byte for byte as it was.
TEST_F(settings_configure_dialog, CancellingLeavesEveryFileAsItWas) {
  struct Way {
    const char* name;
    std::function<void(ScriptedUser&)> cancel;
  };
  const Way ways[] = {
      {"Escape", [](ScriptedUser& u) { u.press(VK_ESCAPE); }},
      {"Cancel button", [](ScriptedUser& u) { u.click(IDCANCEL); }},
      {"Alt+F4", [](ScriptedUser& u) { u.alt_key(VK_F4); }},
      {"system menu Close", [](ScriptedUser& u) { u.alt(' ').press(VK_RETURN); }},
      {"Alt+C in the system menu", [](ScriptedUser& u) { u.alt(' ').type("c"); }},
      {"Close clicked in the system menu",
       [](ScriptedUser& u) {
         // The system-menu box at the caption's left; its menu opens just below the caption.
         u.click_at([] {
            RECT frame;
            GetWindowRect(ActiveDialog(), &frame);
            return Point(frame.left + 12, frame.top + 12);
          })
             .click_at([] {
               POINT client{0, 0};
               ClientToScreen(ActiveDialog(), &client);
               return Point(client.x + 20, client.y + 10);
             });
       }},
  };
  StoreEarlierSettings();
  const std::string control_ini = ReadFile("control.ini");
  const std::string win_ini = ReadFile("win.ini");
  const std::string system_ini = ReadFile("System.ini");
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    user().type("33").press(VK_TAB).type("7").alt('p').alt('e');
    way.cancel(user());
    EXPECT_EQ(RunSetUp(), 1);
    EXPECT_EQ(ReadFile("control.ini"), control_ini);
    EXPECT_EQ(ReadFile("win.ini"), win_ini);
    EXPECT_EQ(ReadFile("System.ini"), system_ini);
  }
}

// A settings file that cannot be written is told by name and reason, nothing is written after
// it, and the dialog stays open: a failed save never looks like a good one. Once the cause is
// gone, OK saves everything.
TEST_F(settings_configure_dialog, AFailedWriteIsToldAndTheDialogStaysForAnotherTry) {
  struct Case {
    const char* blocked;
    bool win_ini_written;
    bool system_ini_written;
  };
  const Case cases[] = {
      {"win.ini", false, false}, {"System.ini", true, false}, {"control.ini", true, true}};
  char windows_directory[144];
  GetWindowsDirectory(windows_directory, sizeof windows_directory);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocked);
    for (const char* file : {"win.ini", "System.ini", "control.ini"}) {
      std::filesystem::remove_all(PathOf(file));
      Profile(file, "", "");  // read once gone, so that no settings of the case before count
    }
    std::filesystem::create_directory(PathOf(c.blocked));
    const int steps_before = user().steps_run();
    user()
        .alt('p')  // protection on: what a user must never believe saved when it was not
        .press(VK_RETURN)
        .then([&] {
          ExpectMessageBox(std::string("The settings could not be saved in ") +
                               windows_directory + "/" + c.blocked + ": Is a directory.",
                           "Demo");
          Snapshot(std::string("configure_save_failed_") + c.blocked);
        })
        .press(VK_RETURN)
        .then([&] {
          EXPECT_EQ(WindowTextOf(ActiveDialog()), "Screen Saver Sampler") << "the dialog closed";
          EXPECT_EQ(std::filesystem::is_regular_file(PathOf("win.ini")), c.win_ini_written);
          EXPECT_EQ(std::filesystem::is_regular_file(PathOf("System.ini")), c.system_ini_written);
          EXPECT_FALSE(std::filesystem::is_regular_file(PathOf("control.ini")));
          std::filesystem::remove(PathOf(c.blocked));
        })
        .press(VK_RETURN);
    EXPECT_EQ(RunSetUp(), 1);
    EXPECT_EQ(user().steps_run() - steps_before, 6);
    EXPECT_EQ(Profile("control.ini", SaverAppName, "PWProtected"), "1");
    EXPECT_EQ(Profile("win.ini", "Windows", "ScreenSaveActive"), "1");
    EXPECT_NE(Profile("System.ini", "Boot", "SCRNSAVE.EXE"), "(missing)");
  }
}

TEST_F(settings_configure_dialog, StoredSettingsAreShown) {
  StoreEarlierSettings();
  SetProtection(true);
  user()
      .then([&] {
        EXPECT_EQ(ControlText(kSecondsField), "20");
        EXPECT_EQ(ControlText(kMinutesField), "2");
        EXPECT_TRUE(IsDlgButtonChecked(ActiveDialog(), kStretchBox));
        EXPECT_FALSE(IsDlgButtonChecked(ActiveDialog(), kTitlesBox));
        EXPECT_TRUE(IsDlgButtonChecked(ActiveDialog(), kPasswordSwitch));
        EXPECT_TRUE(ControlEnabled(kSetPasswordButton));
      })
      .press(VK_ESCAPE);
  RunSetUp();
}

// F1 on each control that can have the focus: one help box each, and the control never sees
// the key. The focus goes round the dialog with Tab.
TEST_F(settings_configure_dialog, F1OnEveryControlShowsTheHelpBoxOnce) {
  SetProtection(true);  // so that "Set Password..." can take the focus too
  const INT tab_order[] = {kMinutesField, kSecondsField, kStretchBox, kTitlesBox, IDOK,
                           IDCANCEL,      kPasswordSwitch, kSetPasswordButton};
  HWND dialog = 0;
  user().then([&] { dialog = ActiveDialog(); });
  for (const INT id : tab_order) {
    user()
        .then([&, id] { EXPECT_EQ(FocusedId(), id); })
        .press(VK_F1)
        .then([&] {
          ExpectMessageBox("Insert your call to WinHelp() here.", "Demo");
          EXPECT_NE(ActiveDialog(), dialog);
        })
        .press(VK_RETURN)
        .then([&, id] {
          EXPECT_EQ(ActiveDialog(), dialog) << "a second help box came";
          EXPECT_EQ(FocusedId(), id);
        })
        .press(VK_TAB);
  }
  user().then([&] {
    EXPECT_EQ(FocusedId(), kMinutesField) << "Tab went round";
    EXPECT_EQ(ControlText(kMinutesField), "5");
    EXPECT_EQ(ControlText(kSecondsField), "50");
    EXPECT_FALSE(IsDlgButtonChecked(dialog, kStretchBox));
    EXPECT_TRUE(IsDlgButtonChecked(dialog, kPasswordSwitch));
  });
  user().press(VK_ESCAPE);
  RunSetUp();
  EXPECT_EQ(EntryCount(), 1u) << "only the stored control.ini is there";
}

// A key-down of F1 that carries no window still asks for help: the hook starts from the active
// window, the dialog in front of the user.
TEST_F(settings_configure_dialog, F1WithoutAWindowHelpsTheActiveDialog) {
  user()
      .then([] { PostMessage(0, WM_KEYDOWN, VK_F1, 0); })
      .then([&] { ExpectMessageBox("Insert your call to WinHelp() here.", "Demo"); })
      .press(VK_RETURN)
      .then([&] { EXPECT_EQ(WindowTextOf(ActiveDialog()), "Screen Saver Sampler"); })
      .press(VK_ESCAPE);
  RunSetUp();
}

// The labels of the two fields come last in the template, so their mnemonics give the focus to
// the first tab stop after them, the minutes field; with two controls on 'S', the one after the
// focus wins.
TEST_F(settings_configure_dialog, MnemonicsFollowTheTemplateOrder) {
  SetProtection(true);
  user()
      .press(VK_TAB)
      .alt('m')
      .then([] { EXPECT_EQ(FocusedId(), kMinutesField); })
      .press(VK_TAB)
      .alt('s')  // from the seconds field the next 'S' is "&Set Password..."
      .then([&] { EXPECT_EQ(WindowTextOf(ActiveDialog()), "Change Password"); })
      .press(VK_ESCAPE)
      .then([] { EXPECT_EQ(FocusedId(), IDOK); })
      .then([&] { SendMessage(ActiveDialog(), WM_NEXTDLGCTL, GetDlgItem(ActiveDialog(), kSetPasswordButton), 1); })
      .alt('s')  // after "&Set Password..." comes the label, which hands on to the minutes
      .then([] { EXPECT_EQ(FocusedId(), kMinutesField); })
      .press(VK_ESCAPE);
  RunSetUp();
}

// The change-password dialog runs inside the set-up dialog, which is disabled meanwhile; F1
// there opens help; afterwards, whether it ended with OK or Cancel, the focus is on OK.
TEST_F(settings_configure_dialog, ChangePasswordDialogNestsAndGivesTheFocusToOk) {
  struct Case {
    const char* name;
    std::function<void(ScriptedUser&)> close;
    bool stores;
  };
  const Case cases[] = {
      {"OK", [](ScriptedUser& u) { u.type("Tulip").press(VK_TAB).type("tulip").press(VK_RETURN); },
       true},
      {"Cancel", [](ScriptedUser& u) { u.type("Tulip").press(VK_ESCAPE); }, false},
  };
  SetProtection(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WritePrivateProfileString("ScreenSaver", nullptr, nullptr, "control.ini");
    HWND configure = 0;
    user()
        .then([&] { configure = ActiveDialog(); })
        .alt('s')  // "&Set Password...", the first 'S' after the focus
        .then([&] {
          EXPECT_EQ(WindowTextOf(ActiveDialog()), "Change Password");
          EXPECT_FALSE(IsWindowEnabled(configure)) << "the owner stays enabled";
          EXPECT_EQ(FocusedId(), change_password_ids::kNewField);
          Snapshot("change_password_over_configure");
        })
        .press(VK_F1)
        .then([&] { EXPECT_EQ(WindowTextOf(ActiveDialog()).rfind("Help", 0), 0u); })
        .click(IDCANCEL)  // the help window's Close button
        .then([&] { EXPECT_EQ(WindowTextOf(ActiveDialog()), "Change Password"); });
    c.close(user());
    user()
        .then([&] {
          EXPECT_EQ(ActiveDialog(), configure);
          EXPECT_TRUE(IsWindowEnabled(configure));
          EXPECT_EQ(FocusedId(), IDOK);
        })
        .press(VK_ESCAPE);
    RunSetUp();
    EXPECT_EQ(StoredPassword(), c.stores ? Scrambled("TULIP") : "(missing)");
  }
}

}  // namespace
