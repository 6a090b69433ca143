// The dialog manager with a dialog of its own: the keyboard interface (Tab, arrows, Enter,
// Escape, Space, mnemonics), the default button and its look, edit fields and their
// notifications, dialog units, message boxes inside dialogs, and the system parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/gdi.h"
#include "platform/gdi/painter.h"
#include "platform/gdi/rectangles.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "platform/user.h"
#include "tests/support/dialog_fixture.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr INT kName = 10;      // edit field, limit 5
constexpr INT kCheckA = 11;    // "&Apples"
constexpr INT kCheckB = 12;    // "A&pricots"
constexpr INT kLabel = 13;     // "&Notes:" static, then
constexpr INT kNotes = 14;     // edit field
constexpr INT kOff = 15;       // disabled check box "&Off"
constexpr INT kAgain = 16;     // "&Apply" push button: shares 'A' with kCheckA
constexpr INT kStaticNoPrefix = 17;

constexpr DialogItemTemplate kItems[] = {
    {"EDIT", "", kName, 4, 4, 60, 12, kChild | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "&Apples", kCheckA, 4, 20, 60, 10, kChild | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX},
    {"BUTTON", "A&pricots", kCheckB, 4, 32, 60, 10, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    {"BUTTON", "&Off", kOff, 4, 44, 60, 10, kChild | WS_TABSTOP | WS_DISABLED | BS_AUTOCHECKBOX},
    {"STATIC", "&Notes:", kLabel, 70, 4, 30, 8, kChild | WS_GROUP | SS_LEFT},
    {"EDIT", "", kNotes, 100, 4, 60, 12, kChild | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "OK", IDOK, 70, 60, 40, 14, kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
    {"BUTTON", "&Apply", kAgain, 114, 60, 40, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON},
    {"BUTTON", "Cancel", IDCANCEL, 158, 60, 40, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON},
    {"STATIC", "&Z", kStaticNoPrefix, 70, 20, 20, 8, kChild | SS_LEFT | SS_NOPREFIX},
};
constexpr DialogTemplate kDialogs[] = {
    {300, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 10, 10,
     204, 80, "Test", 8, "MS Sans Serif", kItems},
};
constexpr LPCSTR kNoExports[] = {"X"};

struct Command {
  WORD id;
  WORD code;
};

std::vector<Command> commands;
bool disable_ok_at_start = false;

BOOL TestDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    PostMessage(GetDlgItem(dialog, kName), EM_LIMITTEXT, 5, 0);
    if (disable_ok_at_start) EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  commands.push_back({wparam, HIWORD(static_cast<DWORD>(lparam))});
  if (wparam == IDOK || wparam == IDCANCEL) EndDialog(dialog, static_cast<INT>(wparam));
  return TRUE;
}

class dialogs_manager : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    static const ModuleResources resources{{"TEST", "test", kNoExports, 0, 0}, {}, kDialogs, {}};
    instance_ = RegisterModule(resources);
    commands.clear();
    disable_ok_at_start = false;
  }

  INT Run(HWND owner = 0) { return DialogBox(instance_, MAKEINTRESOURCE(300), owner, TestDialogProc); }

  // The notification codes that control `id` sent, in hexadecimal, one after another.
  static std::string CodesOf(WORD id) {
    std::string codes;
    for (const Command& c : commands) {
      if (c.id != id) continue;
      char code[8];
      std::snprintf(code, sizeof code, "%s%04X", codes.empty() ? "" : " ", c.code);
      codes += code;
    }
    return codes;
  }

  static bool LooksDefault(INT id) {
    return (static_cast<DWORD>(GetWindowLong(GetDlgItem(ActiveDialog(), id), GWL_STYLE)) &
            0x0F) == BS_DEFPUSHBUTTON;
  }

  HINSTANCE instance_ = 0;
};

TEST_F(dialogs_manager, TabAndShiftTabSkipDisabledAndNonTabStops) {
  const INT forward[] = {kCheckA, kCheckB, kNotes, IDOK, kAgain, IDCANCEL, kName, kCheckA};
  user().then([] { EXPECT_EQ(FocusedId(), kName); });
  for (const INT id : forward) user().press(VK_TAB).then([id] { EXPECT_EQ(FocusedId(), id); });
  const INT backward[] = {kName, IDCANCEL, kAgain};
  for (const INT id : backward) {
    user().press_with_shift(VK_TAB).then([id] { EXPECT_EQ(FocusedId(), id); });
  }
  user().press(VK_ESCAPE);
  EXPECT_EQ(Run(), IDCANCEL);
}

TEST_F(dialogs_manager, ArrowKeysMoveWithinAGroup) {
  // The group of the check boxes is kCheckA, kCheckB and the disabled kOff, up to the label.
  user()
      .press(VK_TAB)
      .press(VK_DOWN)
      .then([] { EXPECT_EQ(FocusedId(), kCheckB); })
      .press(VK_DOWN)
      .then([] { EXPECT_EQ(FocusedId(), kCheckA) << "the disabled box is skipped, the group wraps"; })
      .press(VK_UP)
      .then([] { EXPECT_EQ(FocusedId(), kCheckB); })
      .press(VK_ESCAPE);
  Run();
}

TEST_F(dialogs_manager, MnemonicsActOnTheNextControlAfterTheFocus) {
  user()
      .alt('a')  // from the name field, the next 'A' is the check box
      .then([] {
        EXPECT_EQ(FocusedId(), kCheckA);
        EXPECT_TRUE(IsDlgButtonChecked(ActiveDialog(), kCheckA));
      })
      .alt('n')  // the label gives the focus to the field after it, its text selected
      .then([] { EXPECT_EQ(FocusedId(), kNotes); })
      .type("q")
      .then([] { EXPECT_EQ(ControlText(kNotes), "q") << "a field takes letters as text"; })
      .alt('o')  // the disabled box does not answer
      .then([] {
        EXPECT_EQ(FocusedId(), kNotes);
        EXPECT_FALSE(IsDlgButtonChecked(ActiveDialog(), kOff));
      })
      .alt('z')  // nor does a text shown without prefixes
      .then([] { EXPECT_EQ(FocusedId(), kNotes); })
      .alt('a')  // after the notes, the next 'A' is the push button
      .then([] { EXPECT_EQ(CodesOf(kAgain), "0000"); })
      .press(VK_TAB)
      .type("p")  // without Alt, outside a field, a letter is a mnemonic too
      .then([] { EXPECT_TRUE(IsDlgButtonChecked(ActiveDialog(), kCheckB)); })
      .then([&] { session().key_press('P', 0, true); })  // Alt+P from a keyboard that typed nothing
      .then([] { EXPECT_FALSE(IsDlgButtonChecked(ActiveDialog(), kCheckB)); })
      .press(VK_ESCAPE);
  Run();
}

TEST_F(dialogs_manager, EnterPressesTheFocusedButtonOrTheDefaultOne) {
  user()
      .press(VK_TAB)
      .press(VK_SPACE)  // Space flips the focused check box...
      .then([] {
        EXPECT_TRUE(IsDlgButtonChecked(ActiveDialog(), kCheckA));
        EXPECT_TRUE(LooksDefault(IDOK));
      })
      .then([] {
        // ...and Enter on a focused push button presses that button, which wears the default
        // look meanwhile.
        SendMessage(ActiveDialog(), WM_NEXTDLGCTL, GetDlgItem(ActiveDialog(), kAgain), 1);
      })
      .then([] {
        EXPECT_TRUE(LooksDefault(kAgain));
        EXPECT_FALSE(LooksDefault(IDOK));
      })
      .press(VK_RETURN)
      .then([] { EXPECT_EQ(CodesOf(kAgain), "0000"); })
      .press(VK_SPACE)  // Space presses the focused push button too
      .then([] { EXPECT_EQ(CodesOf(kAgain), "0000 0000"); })
      .then([] { SendMessage(ActiveDialog(), WM_NEXTDLGCTL, 0, 0); })  // next: Cancel
      .then([] {
        EXPECT_EQ(FocusedId(), IDCANCEL);
        SendMessage(ActiveDialog(), WM_NEXTDLGCTL, 1, 0);  // previous: Apply
        EXPECT_EQ(FocusedId(), kAgain);
        SendMessage(ActiveDialog(), WM_NEXTDLGCTL, GetDlgItem(ActiveDialog(), kNotes), 1);
        EXPECT_TRUE(LooksDefault(IDOK)) << "off the buttons, the default button looks it again";
      })
      .press(VK_RETURN);
  EXPECT_EQ(Run(), IDOK);
}

TEST_F(dialogs_manager, DefaultButtonMovesAndADisabledOneMakesEnterDoNothing) {
  disable_ok_at_start = true;
  user()
      .press(VK_RETURN)  // OK, the default, is disabled
      .then([] {
        EXPECT_EQ(CodesOf(IDOK), "");
        EXPECT_EQ(SendMessage(ActiveDialog(), DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
        SendMessage(ActiveDialog(), DM_SETDEFID, kAgain, 0);
        EXPECT_EQ(SendMessage(ActiveDialog(), DM_GETDEFID, 0, 0), MAKELONG(kAgain, DC_HASDEFID));
        EXPECT_TRUE(LooksDefault(kAgain));
        EXPECT_FALSE(LooksDefault(IDOK));
      })
      .press(VK_RETURN)
      .then([] { EXPECT_EQ(CodesOf(kAgain), "0000"); })
      .press(VK_ESCAPE);
  EXPECT_EQ(Run(), IDCANCEL);
}

TEST_F(dialogs_manager, EditFieldKeysLimitAndNotifications) {
  user()
      .type("abcdefg")  // the limit of 5 refuses "f" and "g"
      .then([] {
        EXPECT_EQ(ControlText(kName), "abcde");
        // EN_SETFOCUS, then EN_UPDATE and EN_CHANGE for each character, EN_MAXTEXT twice.
        EXPECT_EQ(CodesOf(kName),
                  "0100 0400 0300 0400 0300 0400 0300 0400 0300 0400 0300 0501 0501");
      })
      .press(VK_HOME)
      .press(VK_DELETE)
      .then([] { EXPECT_EQ(ControlText(kName), "bcde"); })
      .press(VK_END)
      .press(VK_BACK)
      .then([] { EXPECT_EQ(ControlText(kName), "bcd"); })
      .press(VK_LEFT)
      .press_with_shift(VK_LEFT)  // selects the "c"
      .then([] {
        EXPECT_EQ(SendDlgItemMessage(ActiveDialog(), kName, EM_GETSEL, 0, 0), MAKELONG(1, 2));
      })
      .type("XY")
      .then([] { EXPECT_EQ(ControlText(kName), "bXYd"); })
      .press(VK_TAB)
      .then([] { EXPECT_EQ(CodesOf(kName).substr(CodesOf(kName).size() - 4), "0200"); })
      .press(VK_ESCAPE);
  Run();
}

TEST_F(dialogs_manager, ShiftHeldSinceBeforeTheDialogSelectsAndTabsBackwardsUntilReleased) {
  // Shift goes down while the dialog is still to come, as when it opens under a held key.
  session().script(input_events::KeyDown(VK_SHIFT, 0, false, 0));
  session().run_for(0);
  user()
      .then([] {
        SetDlgItemText(ActiveDialog(), kName, "abcd");
        SendDlgItemMessage(ActiveDialog(), kName, EM_SETSEL, 0, MAKELONG(1, 1));
      })
      .press(VK_END)
      .then([] {
        EXPECT_EQ(SendDlgItemMessage(ActiveDialog(), kName, EM_GETSEL, 0, 0), MAKELONG(1, 4));
      })
      .press(VK_TAB)
      .then([] { EXPECT_EQ(FocusedId(), IDCANCEL); })
      .press(VK_TAB)
      .then([] { EXPECT_EQ(FocusedId(), kAgain) << "Shift is still held"; })
      .then([&] { session().script(input_events::KeyUp(VK_SHIFT, false, session().now_ms())); })
      .press(VK_TAB)
      .then([] { EXPECT_EQ(FocusedId(), IDCANCEL); })
      .press(VK_ESCAPE);
  EXPECT_EQ(Run(), IDCANCEL);
}

TEST_F(dialogs_manager, ClickPlacesTheCaretAndTabSelectsAll) {
  user()
      .type("abc")
      .click_at([] {
        RECT r;
        GetWindowRect(GetDlgItem(ActiveDialog(), kName), &r);
        return Point(r.left + 2, (r.top + r.bottom) / 2);
      })
      .type("Z")
      .then([] { EXPECT_EQ(ControlText(kName), "Zabc"); })
      .press(VK_TAB)
      .press_with_shift(VK_TAB)
      .type("Q")
      .then([] { EXPECT_EQ(ControlText(kName), "Q"); })
      .press(VK_ESCAPE);
  Run();
}

TEST_F(dialogs_manager, MessageBoxInsideADialog) {
  struct Case {
    UINT style;
    WORD key;
    INT answer;
  };
  const Case cases[] = {
      {MB_OK, VK_RETURN, IDOK},
      {MB_OK, VK_ESCAPE, IDOK},
      {MB_OKCANCEL | MB_ICONHAND, VK_ESCAPE, IDCANCEL},
      {MB_OKCANCEL | MB_ICONHAND, VK_RETURN, IDOK},
  };
  HWND dialog = 0;
  std::vector<INT> answers;
  user().then([&] { dialog = ActiveDialog(); });
  for (const Case& c : cases) {
    user()
        .then([&] { answers.push_back(MessageBox(dialog, "One\nTwo\nThree", "Caption", c.style)); })
        .then([&] {
          const HWND box = ActiveDialog();
          EXPECT_EQ(WindowTextOf(box), "Caption");
          EXPECT_FALSE(IsWindowEnabled(dialog)) << "the owner is disabled meanwhile";
          RECT text;
          GetWindowRect(GetDlgItem(box, -1), &text);
          EXPECT_EQ(text.bottom - text.top, 3 * painter::FontLineHeight(0)) << "three lines";
          Snapshot("message_box");
        })
        .press(c.key)
        .then([&] { EXPECT_TRUE(IsWindowEnabled(dialog)); });
  }
  user().press(VK_ESCAPE);
  Run();
  std::vector<INT> expected;
  for (const Case& c : cases) expected.push_back(c.answer);
  EXPECT_EQ(answers, expected);
}

TEST_F(dialogs_manager, ControlsArePlacedInDialogUnitsOfTheDialogFont) {
  const HFONT font = CreatePointFont("MS Sans Serif", 8, FALSE);
  const HDC dc = GetDC(0);
  const HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(0, dc);
  DeleteObject(font);
  user()
      .then([&] {
        RECT units{0, 0, 4, 8};
        MapDialogRect(ActiveDialog(), &units);
        EXPECT_EQ(units.right, metrics.tmAveCharWidth);
        EXPECT_EQ(units.bottom, metrics.tmHeight);
        // Edges are mapped one by one, rounded, so that controls side by side in dialog units
        // stay side by side: the label (70 to 100) ends where the notes field (100 to 160)
        // begins.
        auto pixels_x = [&](int du) { return (du * metrics.tmAveCharWidth + 2) / 4; };
        auto pixels_y = [&](int du) { return (du * metrics.tmHeight + 4) / 8; };
        RECT field;
        GetWindowRect(GetDlgItem(ActiveDialog(), kNotes), &field);
        RECT label;
        GetWindowRect(GetDlgItem(ActiveDialog(), kLabel), &label);
        EXPECT_EQ(field.right - field.left, pixels_x(160) - pixels_x(100));
        EXPECT_EQ(field.bottom - field.top, pixels_y(16) - pixels_y(4));
        EXPECT_EQ(label.right, field.left);
      })
      .press(VK_ESCAPE);
  Run();
}

// The platform's look, in pixels: the default button's frame is two pixels of black, a normal
// button's one; a checked box shows its X; a disabled control is drawn in grey only.
TEST_F(dialogs_manager, DefaultFrameCheckMarkAndGreyedControls) {
  user()
      .alt('p')
      .then([&] {
        const HWND dialog = ActiveDialog();
        auto rect_of = [&](INT id) {
          RECT r;
          GetWindowRect(GetDlgItem(dialog, id), &r);
          return r;
        };
        auto& screen = session().screen();
        const RECT ok = rect_of(IDOK);
        const RECT cancel = rect_of(IDCANCEL);
        const int ok_middle = (ok.top + ok.bottom) / 2;
        EXPECT_EQ(screen.pixel(ok.left, ok_middle), 0x000000u);
        EXPECT_EQ(screen.pixel(ok.left + 1, ok_middle), 0x000000u);
        EXPECT_EQ(screen.pixel(cancel.left, ok_middle), 0x000000u);
        EXPECT_NE(screen.pixel(cancel.left + 1, ok_middle), 0x000000u);
        EXPECT_EQ(screen.pixel(ok.left + 3, ok_middle), 0xC0C0C0u) << "the grey face";

        // The boxes at the left of the two check boxes: the same frame, and an X in one.
        auto box_of = [&](INT id) {
          RECT r = rect_of(id);
          r.right = static_cast<INT>(r.left + 14);
          return screen.count_pixels(r, 0x000000u);
        };
        EXPECT_GT(box_of(kCheckB), box_of(kCheckA) + 15);

        const RECT off = rect_of(kOff);
        EXPECT_EQ(screen.count_pixels(off, 0x000000u), 0u);
        EXPECT_GT(screen.count_pixels(off, 0x808080u), 20u);
        Snapshot("dialog_manager_look");
      })
      .press(VK_ESCAPE);
  Run();
}

TEST_F(dialogs_manager, LaterDialogsLeaveAnInjectedClassFaultToTheModule) {
  user().press(VK_ESCAPE);
  ASSERT_EQ(Run(), IDCANCEL);
  InjectFault(Fault::RegisterClass);
  user().press(VK_ESCAPE);
  EXPECT_EQ(Run(), IDCANCEL);
  user().press(VK_RETURN);
  EXPECT_EQ(MessageBox(0, "Text", "Caption", MB_OK | MB_ICONHAND), IDOK);
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "ModuleWindow";
  EXPECT_EQ(RegisterClass(&wc), 0) << "the fault meant for this call is still there";
  EXPECT_NE(RegisterClass(&wc), 0);
}

TEST_F(dialogs_manager, ScreenSaverParametersGoToWinIni) {
  EXPECT_TRUE(SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, 600, nullptr, 0));
  EXPECT_EQ(Profile("win.ini", "Windows", "ScreenSaveTimeOut"), "(missing)")
      << "without the update flag nothing is stored";
  EXPECT_TRUE(SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, 65535, nullptr,
                                   SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE));
  EXPECT_TRUE(SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, 7, nullptr, SPIF_UPDATEINIFILE));
  EXPECT_EQ(Profile("win.ini", "Windows", "ScreenSaveTimeOut"), "65535");
  EXPECT_EQ(Profile("win.ini", "Windows", "ScreenSaveActive"), "1");
  BOOL active = FALSE;
  EXPECT_TRUE(SystemParametersInfo(SPI_GETSCREENSAVEACTIVE, 0, &active, 0));
  EXPECT_TRUE(active);
  EXPECT_TRUE(SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, 0, nullptr, SPIF_UPDATEINIFILE));
  EXPECT_EQ(Profile("win.ini", "Windows", "ScreenSaveActive"), "0");
}

TEST_F(dialogs_manager, SettingWithTheNotifyFlagTellsEveryTopLevelWindow) {
  static std::vector<HWND> told;
  told.clear();
  WNDCLASS wc{};
  wc.lpfnWndProc = [](HWND window, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
    if (message == WM_WININICHANGE) told.push_back(window);
    return DefWindowProc(window, message, wparam, lparam);
  };
  wc.lpszClassName = "Listener";
  ASSERT_NE(RegisterClass(&wc), 0);
  const HWND shown = CreateWindow("Listener", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, 0, 0, 0,
                                  nullptr);
  const HWND hidden = CreateWindow("Listener", "", WS_POPUP, 0, 0, 20, 20, 0, 0, 0, nullptr);
  CreateWindow("Listener", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, shown, 1, 0, nullptr);

  struct Case {
    const char* what;
    UINT action;
    UINT flags;
    std::size_t told;
  };
  const Case cases[] = {
      {"no flag", SPI_SETSCREENSAVETIMEOUT, SPIF_UPDATEINIFILE, 0},
      {"timeout", SPI_SETSCREENSAVETIMEOUT, SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE, 2},
      {"active, this run only", SPI_SETSCREENSAVEACTIVE, SPIF_SENDWININICHANGE, 2},
  };
  for (const Case& c : cases) {
    told.clear();
    EXPECT_TRUE(SystemParametersInfo(c.action, 60, nullptr, c.flags)) << c.what;
    EXPECT_EQ(told.size(), c.told) << c.what;
  }
  std::sort(told.begin(), told.end());
  EXPECT_EQ(told, (std::vector<HWND>{std::min(shown, hidden), std::max(shown, hidden)}));

  // A WIN.INI that cannot be written: the setting fails and nothing is announced.
  std::filesystem::remove(PathOf("win.ini"));
  std::filesystem::create_directory(PathOf("win.ini"));
  told.clear();
  EXPECT_FALSE(SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, 60, nullptr,
                                    SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE));
  EXPECT_TRUE(told.empty());
}

}  // namespace
