// What ends the saver: keys, buttons (with the cursor nudge), movement beyond the threshold and
// the loss of the activation; and what it refuses or hides meanwhile.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

#include <string>
#include <vector>

#include "common/shared_values.h"
#include "platform/diagnostics.h"
#include "platform/headless/input_events.h"
#include "platform/user.h"
#include "platform/user/user_extras.h"
#include "shell/default_handling/saver_default_proc.h"
#include "tests/support/saver_world.h"

namespace {

// A running show (the first picture drawn), password protection off unless asked.
class shell_default_input : public ::testing::Test {
 protected:
  shell_default_input() : world_(640, 480) {}

  void Start(int password_protected = -1) {
    world_.write_catalogue({Picture("a", "", SolidPicture(8, 8, kRed))});
    world_.write_settings({.speed = 5, .password_protected = password_protected});
    saver_ = world_.open_saver();
    ASSERT_NE(saver_, 0);
    ASSERT_TRUE(world_.run_ticks(1));
  }

  // Runs a virtual second; true when the saver window is still there.
  bool StillRunning() {
    world_.session().run_for(1'000);
    return IsWindow(saver_) != 0;
  }

  POINT Cursor() {
    POINT p{};
    GetCursorPos(&p);
    return p;
  }

  SaverWorld world_;
  HWND saver_ = 0;
};

struct MovementCase {
  const char* what;
  std::vector<POINT> offsets;  // cursor positions after the first, relative to it
  bool ends;
};

void PrintTo(const MovementCase& c, std::ostream* os) { *os << c.what; }

class shell_default_movement : public shell_default_input,
                             public ::testing::WithParamInterface<MovementCase> {};

TEST_P(shell_default_movement, EndsOnceTheCursorIsMoreThanThreePixelsFromWhereItWasFirstSeen) {
  const MovementCase& c = GetParam();
  Start();
  // Away from where the cursor was when the window appeared: the platform's first mouse
  // message (the cursor seen over the new window) reports it here.
  const POINT start{300, 200};
  SetCursorPos(start.x, start.y);
  std::uint64_t at = world_.session().now_ms() + 10;
  world_.session().script(input_events::MouseMove(start, at));
  for (const POINT& d : c.offsets) {
    at += 10;
    world_.session().script(
        input_events::MouseMove({static_cast<INT>(start.x + d.x), static_cast<INT>(start.y + d.y)}, at));
  }
  EXPECT_EQ(StillRunning(), !c.ends) << c.what;
  if (c.ends) {
    EXPECT_EQ(world_.session().quit_code(), 0) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, shell_default_movement,
    ::testing::Values(
        MovementCase{"the first movement alone, 60 pixels from the centre", {}, false},
        MovementCase{"2 right and 1 down: 3 pixels", {{2, 1}}, false},
        MovementCase{"3 right and 1 down: 4 pixels", {{3, 1}}, true},
        MovementCase{"4 up", {{0, -4}}, true},
        MovementCase{"2 left and 1 up", {{-2, -1}}, false},
        MovementCase{"four moves of 1 pixel add up", {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, true},
        MovementCase{"back and forth within 3 pixels", {{3, 0}, {0, 0}, {-3, 0}, {0, 3}}, false}));

TEST_F(shell_default_input, KeysEndTheSaverButReleasingOneDoesNot) {
  struct Case {
    const char* what;
    std::vector<InputEvent> events;
    bool ends;
  };
  const std::vector<Case> cases = {
      {"a letter", {input_events::KeyDown('A', 'a', false, 0)}, true},
      {"Alt alone (a system key)", {input_events::KeyDown(VK_MENU, 0, true, 0)}, true},
      {"Alt+X", {input_events::KeyDown('X', 0, true, 0)}, true},
      {"F1: no dialog is open, so it is a key like any other",
       {input_events::KeyDown(VK_F1, 0, false, 0)}, true},
      {"a key released", {input_events::KeyUp('A', false, 0)}, false},
  };
  for (const Case& c : cases) {
    SaverWorld world(320, 240);
    world.write_catalogue({Picture("a", "", SolidPicture(8, 8, kRed))});
    world.write_settings({.speed = 5});
    const HWND saver = world.open_saver();
    ASSERT_TRUE(world.run_ticks(1)) << c.what;
    for (InputEvent e : c.events) {
      e.time_ms = world.session().now_ms() + 10;
      world.session().script(e);
    }
    world.session().run_for(1'000);
    EXPECT_EQ(IsWindow(saver) == 0, c.ends) << c.what;
  }
}

struct ButtonCase {
  const char* what;
  int button;
  POINT at;
  POINT cursor_after;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.what; }

class shell_default_buttons : public shell_default_input,
                             public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(shell_default_buttons, APressEndsTheSaverAndNudgesTheCursorUpAndAside) {
  const ButtonCase& c = GetParam();
  Start();
  // Only the press: a release would put the cursor back where it was pressed.
  world_.session().script(input_events::Button(true, c.at, c.button, world_.session().now_ms() + 10));
  EXPECT_FALSE(StillRunning()) << c.what;
  EXPECT_EQ(Cursor().x, c.cursor_after.x) << c.what;
  EXPECT_EQ(Cursor().y, c.cursor_after.y) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, shell_default_buttons,
    ::testing::Values(ButtonCase{"left button", 0, {100, 100}, {101, 99}},
                      ButtonCase{"right button", 1, {100, 100}, {101, 99}},
                      ButtonCase{"middle button", 2, {100, 100}, {101, 99}},
                      ButtonCase{"bottom right corner: up and to the left", 0, {639, 479},
                                 {638, 478}},
                      ButtonCase{"right edge: it can still go down", 0, {639, 100}, {639, 99}}));

TEST_F(shell_default_input, LosingTheActivationIsMeasuredLikeAMovement) {
  Start();
  const POINT start = Cursor();
  // Before any movement it only records where the cursor is.
  EXPECT_EQ(CursorTracked, 0);
  SendMessage(saver_, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(CursorTracked, 0);
  SendMessage(saver_, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(CursorTracked, 1);
  EXPECT_TRUE(StillRunning());

  SetCursorPos(static_cast<INT>(start.x + 2), static_cast<INT>(start.y + 1));
  SendMessage(saver_, WM_ACTIVATEAPP, 0, 0);
  EXPECT_EQ(ClosePending, 0);
  EXPECT_TRUE(StillRunning());

  SetCursorPos(static_cast<INT>(start.x + 4), start.y);
  SendMessage(saver_, WM_ACTIVATEAPP, 0, 0);
  EXPECT_EQ(ClosePending, 1);
  EXPECT_FALSE(StillRunning());
}

TEST_F(shell_default_input, AnotherProgramTakingTheFocusOnlyRecordsTheCursor) {
  Start();
  world_.session().focus_lost(10);
  EXPECT_TRUE(StillRunning());
  EXPECT_EQ(CursorTracked, 1);
}

TEST_F(shell_default_input, TheWindowRefusesToShowAsInactiveUntilACloseIsPending) {
  Start();
  EXPECT_EQ(SendMessage(saver_, WM_NCACTIVATE, 0, 0), 0);
  ClosePending = 1;
  EXPECT_NE(SendMessage(saver_, WM_NCACTIVATE, 0, 0), 0);
  ClosePending = 0;
}

std::vector<WPARAM> system_menu_commands;
void RecordSystemMenu(HWND, WPARAM command, LPARAM) { system_menu_commands.push_back(command); }

TEST_F(shell_default_input, ClosingAndScreenSaveCommandsAreRefusedOthersGetTheirDefault) {
  Start();
  for (WPARAM command : {SC_CLOSE, SC_SCREENSAVE}) {
    EXPECT_EQ(SendMessage(saver_, WM_SYSCOMMAND, command, 0), 0) << command;
    EXPECT_TRUE(StillRunning()) << command;
  }
  // The default handling of SC_KEYMENU opens the system menu.
  system_menu_commands.clear();
  SetSystemMenuHandler(RecordSystemMenu);
  SendMessage(saver_, WM_SYSCOMMAND, SC_KEYMENU, ' ');
  SetSystemMenuHandler(nullptr);
  EXPECT_EQ(system_menu_commands, std::vector<WPARAM>{SC_KEYMENU});
  EXPECT_TRUE(StillRunning());
}

TEST_F(shell_default_input, TheCursorStaysHiddenOverTheWindow) {
  Start();
  world_.session().run_for(100);  // the cursor is seen over the new window
  EXPECT_FALSE(CursorShown());
  SetCursor(LoadCursor(0, MAKEINTRESOURCE(IDC_ARROW_ID)));
  ASSERT_TRUE(CursorShown());
  SendMessage(saver_, WM_SETCURSOR, saver_, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_FALSE(CursorShown());
}

// With protection on, input asks for the password; cancelling the prompt keeps the saver, with
// the focus, watching again, and the next key asks again. Nothing that reaches the saver while
// a prompt is open (a far mouse movement, the prompt taking the activation) opens a second one.
TEST_F(shell_default_input, ACancelledPasswordKeepsTheSaverWatching) {
  Start(1);
  const int windows = LiveObjects(ObjectKind::Window);
  int prompts = 0;
  bool prompt_open = false;
  world_.on_dispatch([&](const MSG&) {
    const bool open = LiveObjects(ObjectKind::Window) > windows;
    if (open && !prompt_open) ++prompts;
    prompt_open = open;
  });
  const std::uint64_t now = world_.session().now_ms();
  world_.session().key_press('A', 'a', false, 10);
  world_.session().move_to({5, 5}, 200);
  world_.session().key_press(VK_ESCAPE, 0x1B, false, 500);
  world_.session().run_until_time(now + 1'000);
  EXPECT_TRUE(IsWindow(saver_));
  EXPECT_EQ(ClosePending, 0);
  EXPECT_EQ(GetFocus(), saver_);
  EXPECT_EQ(prompts, 1);

  world_.session().key_press('B', 'b', false, 10);
  world_.session().key_press(VK_ESCAPE, 0x1B, false, 500);
  world_.session().run_until_time(now + 2'000);
  EXPECT_TRUE(IsWindow(saver_));
  EXPECT_EQ(prompts, 2);
}

// A movement that the password check refuses makes the next movement the new reference, so
// that the saver does not ask again at once for the distance already travelled.
TEST_F(shell_default_input, AfterARefusedMovementTheCursorIsMeasuredFromWhereItWentTo) {
  Start(1);
  world_.session().run_for(100);  // the reference: where the cursor was seen over the window
  const int windows = LiveObjects(ObjectKind::Window);
  int prompts = 0;
  bool prompt_open = false;
  world_.on_dispatch([&](const MSG&) {
    const bool open = LiveObjects(ObjectKind::Window) > windows;
    if (open && !prompt_open) ++prompts;
    prompt_open = open;
    // A second prompt is the fault looked for; it would ask again and again, so stop there.
    if (open && prompts > 1) throw std::runtime_error("the saver asked a second time");
  });
  world_.session().move_to({40, 40}, 10);
  world_.session().key_press(VK_ESCAPE, 0x1B, false, 500);
  world_.session().move_to({42, 41}, 1'000);
  EXPECT_NO_THROW(world_.session().run_for(2'000));
  EXPECT_TRUE(IsWindow(saver_));
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(CursorTracked, 1);
}

}  // namespace
