// Input from the screen: which message each key and mouse event becomes, where it goes, and
// the default handling of the keys and commands the platform gives meaning to.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/user.h"
#include "platform/user/user_extras.h"
#include "tests/support/headless_session.h"
#include "tests/support/message_log.h"

namespace {

using input_events::Button;
using input_events::KeyDown;
using input_events::MouseMove;

// Each test starts with one logged popup, 200 by 150 at the top left of a 320 by 240 screen, and
// an empty log. The cursor rests at (160, 120), inside that popup, until a test moves it.
class user_input : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(RegisterLoggedClass(), 0);
    window = CreateLoggedPopup(RECT{0, 0, 200, 150});
    ASSERT_NE(window, 0);
    // Takes in what showing the popup set off, the platform's own mouse move included, so that the
    // clear below leaves none of it to be counted by a test.
    session.run_for(0);
    Log().clear();
  }

  HeadlessSession session{320, 240};
  HWND window = 0;
};

struct KeyCase {
  const char* name;
  WORD vk;
  bool alt;
  UINT expected;
  // Test listings show the case's name rather than its bytes.
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class user_input_keys : public user_input, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(user_input_keys, KeyDownBecomesTheRightMessage) {
  session.script(KeyDown(GetParam().vk, 0, GetParam().alt, 0));
  session.run_for(0);
  std::vector<UINT> seen = Log().sequence(window, {WM_KEYDOWN, WM_SYSKEYDOWN});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], GetParam().expected);
  EXPECT_EQ(Log().messages.back().wparam, GetParam().vk);
}

// VK_MENU and F10 are system keys though their alt is false; the letter and F1 become so only with
// Alt held. The last argument names the tests, so the case names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    user_keys, user_input_keys,
    ::testing::Values(KeyCase{"Letter", 'A', false, WM_KEYDOWN},
                      KeyCase{"LetterWithAlt", 'A', true, WM_SYSKEYDOWN},
                      KeyCase{"AltAlone", VK_MENU, false, WM_SYSKEYDOWN},
                      KeyCase{"F10", VK_F10, false, WM_SYSKEYDOWN},
                      KeyCase{"F1", VK_F1, false, WM_KEYDOWN},
                      KeyCase{"F1WithAlt", VK_F1, true, WM_SYSKEYDOWN}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(user_input, KeysGoToTheFocusWindow) {
  HWND child = CreateWindowEx(0, "logged", "", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, window, 5,
                              0, nullptr);
  // Making a child does not move the focus, so it is set by hand. The parent's count of 0 then
  // shows that a key the child leaves unhandled is not passed up to the parent.
  SetFocus(child);
  session.key_press('K', 'k', false, 0);
  session.run_for(0);
  EXPECT_EQ(Log().count(child, WM_KEYDOWN), 1u);
  EXPECT_EQ(Log().count(child, WM_CHAR), 1u);
  EXPECT_EQ(Log().count(window, WM_KEYDOWN), 0u);
}

TEST_F(user_input, AltF4ClosesTheWindowThroughTheSystemCommand) {
  session.script(KeyDown(VK_F4, 0, true, 0));
  session.run_for(0);
  // Each message comes from the default handling of the one before: the key turns into a system
  // command, that into WM_CLOSE, and that destroys the window. The filter keeps their order, so a
  // close that skipped the command would fail here.
  EXPECT_EQ(Log().sequence(window, {WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
            (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(user_input, CtrlEscAsksTheActiveWindowForTheTaskListInsteadOfAKey) {
  InputEvent escape = KeyDown(VK_ESCAPE, 0x1B, false, 0);
  escape.control = true;
  session.script(escape);
  session.run_for(0);
  EXPECT_EQ(Log().count(window, WM_KEYDOWN), 0u);
  std::vector<WPARAM> commands;
  for (const LoggedMessage& m : Log().messages) {
    if (m.window == window && m.message == WM_SYSCOMMAND) commands.push_back(m.wparam);
  }
  EXPECT_EQ(commands, (std::vector<WPARAM>{SC_TASKLIST}));
}

TEST_F(user_input, AltSpaceOpensTheSystemMenu) {
  // The handler captures nothing, so it records into a static, which outlives the test and has to
  // be emptied at the start.
  static std::vector<std::pair<WPARAM, LPARAM>> requests;
  requests.clear();
  SetSystemMenuHandler([](HWND, WPARAM command, LPARAM lparam) {
    requests.emplace_back(command, lparam);
  });
  session.key_press(VK_SPACE, ' ', true, 0);
  session.run_for(0);
  // Taken out before the assertions: a failed ASSERT leaves the test at once, and the handler
  // would stay in place for the tests after it.
  SetSystemMenuHandler(nullptr);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].first, SC_KEYMENU);
  EXPECT_EQ(requests[0].second, ' ');
}

TEST_F(user_input, SystemMenuBoxOpensTheMenuOnAClickAndClosesOnADoubleClick) {
  static int menu_requests = 0;
  menu_requests = 0;
  SetSystemMenuHandler([](HWND, WPARAM command, LPARAM) {
    if (command == SC_MOUSEMENU) ++menu_requests;
  });
  HWND framed = CreateWindowEx(0, "logged", "Box", WS_POPUP | WS_CAPTION | WS_SYSMENU |
                                                       WS_VISIBLE,
                               100, 50, 120, 100, 0, 0, 0, nullptr);
  // (105, 55) is 5 pixels in from the frame's corner at (100, 50), on the system menu box.
  session.click(POINT{105, 55}, 0, 10);
  session.run_for(10);
  EXPECT_EQ(menu_requests, 1);
  EXPECT_TRUE(IsWindow(framed));
  // About a second after the first click, too late to pair with it, so this press starts anew; the
  // next comes 100 ms later and makes the double click that closes the window.
  session.click(POINT{105, 55}, 0, 1000);
  session.click(POINT{105, 55}, 0, 1100);
  session.run_for(1100);
  SetSystemMenuHandler(nullptr);
  EXPECT_FALSE(IsWindow(framed));
}

TEST_F(user_input, DesktopCloseRequestIsTheSystemCloseCommand) {
  session.script(input_events::Plain(InputEvent::Kind::CloseRequest, 0));
  session.run_for(0);
  ASSERT_EQ(Log().count(window, WM_SYSCOMMAND), 1u);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(user_input, MouseMessagesComeInClientCoordinatesAfterSetCursor) {
  HWND framed = CreateWindowEx(0, "logged", "Title", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 50,
                               120, 100, 0, 0, 0, nullptr);
  RECT client;
  GetClientRect(framed, &client);
  POINT origin{0, 0};
  ClientToScreen(framed, &origin);
  // The client area begins 1 pixel right of the frame's left edge, for the border, and 20 below
  // its top, for border and caption: (100 + 1, 50 + 20).
  EXPECT_EQ(origin.x, 101);
  EXPECT_EQ(origin.y, 70);
  // The new window covers (160, 120), so it gets a mouse move without input; that has to be out of
  // the log before positions 1 and 2 below mean anything.
  session.run_for(0);
  Log().clear();
  session.move_to(POINT{110, 80}, 1);
  session.run_for(1);
  ASSERT_EQ(Log().sequence(framed), (std::vector<UINT>{WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE}));
  const LoggedMessage& set_cursor = Log().messages[1];
  EXPECT_EQ(LOWORD(static_cast<DWORD>(set_cursor.lparam)), HTCLIENT);
  EXPECT_EQ(HIWORD(static_cast<DWORD>(set_cursor.lparam)), WM_MOUSEMOVE);
  const LoggedMessage& move = Log().messages[2];
  EXPECT_EQ(LOWORD(static_cast<DWORD>(move.lparam)), 110 - 101);
  EXPECT_EQ(HIWORD(static_cast<DWORD>(move.lparam)), 80 - 70);
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 110);
  EXPECT_EQ(cursor.y, 80);
  Log().clear();
  session.move_to(POINT{110, 55}, 1);  // over the caption
  session.run_for(1);
  // y = 55 is above the client area, which starts at 70, so the move comes as the non-client
  // message and as that alone.
  EXPECT_EQ(Log().sequence(framed, {WM_MOUSEMOVE, WM_NCMOUSEMOVE}),
            (std::vector<UINT>{WM_NCMOUSEMOVE}));
}

struct ClickCase {
  const char* name;
  UINT class_style;
  std::uint64_t gap_ms;
  UINT second_message;
  // Test listings show the case's name rather than its bytes.
  friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }
};

class user_input_clicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(user_input_clicks, SecondPressIsADoubleClickOnlyForClassesThatAskAndWhenQuick) {
  HeadlessSession session(100, 100);
  ASSERT_NE(RegisterLoggedClass(GetParam().class_style), 0);
  HWND w = CreateLoggedPopup(RECT{0, 0, 100, 100});
  session.click(POINT{20, 20}, 0, 10);
  session.click(POINT{21, 20}, 0, 10 + GetParam().gap_ms);
  session.run_for(10 + GetParam().gap_ms);
  EXPECT_EQ(Log().sequence(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
            (std::vector<UINT>{WM_LBUTTONDOWN, GetParam().second_message}));
}

// The first two cases differ in the gap alone, the first and third in the style alone, so each
// condition is shown to be needed: 200 ms counts as quick and 800 ms does not.
INSTANTIATE_TEST_SUITE_P(
    user_clicks, user_input_clicks,
    ::testing::Values(ClickCase{"QuickWithDoubleClicks", CS_DBLCLKS, 200, WM_LBUTTONDBLCLK},
                      ClickCase{"SlowWithDoubleClicks", CS_DBLCLKS, 800, WM_LBUTTONDOWN},
                      ClickCase{"QuickWithout", 0, 200, WM_LBUTTONDOWN}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(user_input, DisabledWindowGetsNoKeysOrButtons) {
  EnableWindow(window, FALSE);
  Log().clear();
  session.key_press('A', 'a', false, 1);
  session.click(POINT{50, 50}, 0, 2);
  session.move_to(POINT{60, 60}, 3);
  session.run_for(3);
  EXPECT_EQ(Log().sequence(window, {WM_KEYDOWN, WM_CHAR, WM_LBUTTONDOWN, WM_MOUSEMOVE}),
            std::vector<UINT>{});
  // The same click at the same point gets through once the window is enabled, so the silence above
  // was due to the disabled state and not to input that missed the window.
  EnableWindow(window, TRUE);
  session.click(POINT{50, 50}, 0, 1);
  session.run_for(1);
  EXPECT_EQ(Log().count(window, WM_LBUTTONDOWN), 1u);
}

TEST_F(user_input, CursorPositionIsClampedToTheScreen) {
  SetCursorPos(319, 239);
  SetCursorPos(320, 240);  // one further: nothing moves
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 319);
  EXPECT_EQ(p.y, 239);
  EXPECT_EQ(session.screen().cursor_position().x, 319);
  SetCursorPos(-5, 10);
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 10);
}

TEST_F(user_input, KeyStateFollowsTheInputTakenIn) {
  // GetKeyState keeps two facts in one SHORT: the top bit, which makes it negative, says the key
  // is down, and the lowest bit says it is toggled.
  auto down = [](WPARAM vk) { return GetKeyState(static_cast<INT>(vk)) < 0; };
  auto toggled = [](WPARAM vk) { return (GetKeyState(static_cast<INT>(vk)) & 1) != 0; };
  session.script(KeyDown(VK_SHIFT, 0, false, 1));
  session.script(KeyDown(VK_CAPITAL, 0, false, 1));
  session.script(KeyDown(VK_CAPITAL, 0, false, 1));  // its auto-repeat is no second press
  session.script(input_events::KeyUp(VK_CAPITAL, false, 1));
  session.script(Button(true, POINT{20, 20}, 1, 1));
  session.run_for(1);
  EXPECT_TRUE(down(VK_SHIFT));
  EXPECT_FALSE(down(VK_CONTROL));
  EXPECT_FALSE(down(VK_CAPITAL));
  EXPECT_TRUE(toggled(VK_CAPITAL));
  EXPECT_TRUE(down(VK_RBUTTON));
  EXPECT_FALSE(down(VK_LBUTTON));

  session.key_press(VK_CAPITAL, 0, false, 1);
  session.script(KeyDown(VK_MENU, 0, false, 2));
  session.run_for(2);
  EXPECT_FALSE(toggled(VK_CAPITAL)) << "a second press turns it off";
  EXPECT_TRUE(down(VK_MENU));

  // Releases in another program are never seen: what was held counts as released.
  session.focus_lost(1);
  session.run_for(1);
  EXPECT_FALSE(down(VK_SHIFT));
  EXPECT_FALSE(down(VK_MENU));
  EXPECT_FALSE(down(VK_RBUTTON));
  // Outside the 256 virtual keys, 0 to 0xFF, the answer is 0: neither down nor toggled.
  EXPECT_EQ(GetKeyState(-1), 0);
  EXPECT_EQ(GetKeyState(0x100), 0);
}

// A display whose pointer the program can move: the headless screen with every move of the
// real pointer recorded, installed in its place while it lives.
class PointerRecordingScreen final : public Screen {
 public:
  // The inner screen is only borrowed and is installed again on destruction, so this object must
  // go before it. In the test below it is a local while the session belongs to the fixture, which
  // gives that order.
  explicit PointerRecordingScreen(HeadlessScreen& inner) : inner_(inner) { InstallScreen(this); }
  ~PointerRecordingScreen() override { InstallScreen(&inner_); }
  PointerRecordingScreen(const PointerRecordingScreen&) = delete;
  PointerRecordingScreen& operator=(const PointerRecordingScreen&) = delete;
  int width() const override { return inner_.width(); }
  int height() const override { return inner_.height(); }
  Surface& frame() override { return inner_.frame(); }
  void present(const RECT& dirty) override { inner_.present(dirty); }
  std::uint64_t now_ms() const override { return inner_.now_ms(); }
  std::vector<InputEvent> wait_for_input(std::optional<std::uint64_t> deadline_ms) override {
    return inner_.wait_for_input(deadline_ms);
  }
  POINT cursor_position() const override { return inner_.cursor_position(); }
  void set_cursor_position(POINT position) override {
    moves.push_back(position);
    inner_.set_cursor_position(position);
  }
  void show_cursor(bool visible) override { inner_.show_cursor(visible); }

  std::vector<POINT> moves;

 private:
  HeadlessScreen& inner_;
};

TEST_F(user_input, PointerEventsMoveTheCursorPositionButOnlySetCursorPosMovesThePointer) {
  PointerRecordingScreen display(session.screen());
  session.move_to(POINT{40, 30}, 1);
  session.click(POINT{45, 35}, 0, 2);
  session.move_to(POINT{60, 50}, 3);
  session.run_for(3);
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 60);
  EXPECT_EQ(cursor.y, 50);
  EXPECT_EQ(Log().count(window, WM_LBUTTONDOWN), 1u);
  EXPECT_TRUE(display.moves.empty()) << "input moved the pointer " << display.moves.size()
                                     << " times";
  SetCursorPos(12, 500);
  // y = 500 is past the last row, 239; clamping comes before the screen is told, so the recorded
  // move already holds 239.
  ASSERT_EQ(display.moves.size(), 1u);
  EXPECT_EQ(display.moves[0].x, 12);
  EXPECT_EQ(display.moves[0].y, 239);
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.y, 239);
}

TEST_F(user_input, ClassWithoutCursorHidesItOverTheWindow) {
  // The window appeared under the cursor: the platform's own mouse move set its shape.
  EXPECT_FALSE(session.screen().cursor_visible());
  // Shown by hand, the cursor stays only until the next move over the popup, where WM_SETCURSOR
  // finds no class cursor and hides it again.
  SetCursor(LoadCursor(0, MAKEINTRESOURCE(IDC_ARROW_ID)));
  EXPECT_TRUE(session.screen().cursor_visible());
  session.move_to(POINT{30, 30}, 1);
  session.run_for(1);
  EXPECT_FALSE(session.screen().cursor_visible());
}

TEST_F(user_input, WindowShownUnderTheCursorGetsAMouseMoveWithoutInput) {
  HWND later = CreateLoggedPopup(RECT{100, 100, 220, 200});  // the cursor is at (160, 120)
  session.run_for(0);
  EXPECT_EQ(Log().count(later, WM_MOUSEMOVE), 1u);
  EXPECT_EQ(Log().count(window, WM_MOUSEMOVE), 0u);
}

TEST_F(user_input, WindowGoingFromUnderTheCursorSetsItsShapeWithoutAMove) {
  WNDCLASS wc{};
  // This class has a cursor and the popup's has none, so visibility tells which of the two last
  // set the shape. The window spans (150, 100) to (190, 140), around the cursor at (160, 120).
  wc.lpfnWndProc = DefWindowProc;
  wc.hCursor = LoadCursor(0, MAKEINTRESOURCE(IDC_ARROW_ID));
  wc.lpszClassName = "arrow";
  RegisterClass(&wc);
  HWND top = CreateWindowEx(0, "arrow", "", WS_POPUP | WS_VISIBLE, 150, 100, 40, 40, 0, 0, 0,
                            nullptr);
  session.run_for(0);
  ASSERT_TRUE(session.screen().cursor_visible());
  Log().clear();
  DestroyWindow(top);
  session.run_for(0);
  EXPECT_FALSE(session.screen().cursor_visible());
  // The popup now uncovered is asked for its shape once, though the pointer itself has not moved.
  EXPECT_EQ(Log().count(window, WM_SETCURSOR), 1u);
  EXPECT_EQ(Log().count(window, WM_MOUSEMOVE), 0u);
}

TEST_F(user_input, TypedTextArrivesAsCharacters) {
  session.type_text("Pw 9!", 5);
  session.run_for(5);
  std::string typed;
  for (const LoggedMessage& m : Log().messages) {
    if (m.message == WM_CHAR) typed += static_cast<char>(m.wparam);
  }
  EXPECT_EQ(typed, "Pw 9!");
  // Five characters but four key presses: one character reaches the window as WM_CHAR with no
  // WM_KEYDOWN of its own.
  EXPECT_EQ(Log().count(window, WM_KEYDOWN), 4u);
}

}  // namespace
