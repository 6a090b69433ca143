// Activation and focus: the messages and their order when windows come, go and lose the
// display's focus, and the refusal a window can give with WM_NCACTIVATE.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/user.h"
#include "platform/user/user_extras.h"
#include "tests/support/headless_session.h"
#include "tests/support/message_log.h"

namespace {

// The filter for tests that compare activation order alone; painting, showing and other messages
// would otherwise stand between these.
const std::vector<UINT> kActivationMessages{WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP,
                                            WM_SETFOCUS, WM_KILLFOCUS};

// Gives each test its own session and an emptied log. The session is a member, so it exists before
// SetUp registers the class in it.
class user_activation : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(RegisterLoggedClass(), 0); }

  // Makes `window` answer `answer` to WM_NCACTIVATE(0).
  static void AnswerDeactivation(HWND window, LRESULT answer) {
    // Stored under this window alone, so others answer as usual. Activation (wparam not 0) still
    // goes to DefWindowProc; just the request to deactivate gets the fixed answer.
    Log().answers[{window, WM_NCACTIVATE}] = [answer](HWND w, WPARAM wparam, LPARAM lparam) {
      return wparam == 0 ? answer : DefWindowProc(w, WM_NCACTIVATE, wparam, lparam);
    };
  }

  HeadlessSession session{320, 240};
};

TEST_F(user_activation, VisiblePopupIsCreatedThenActivatedAndFocused) {
  HWND w = CreateLoggedPopup(RECT{0, 0, 50, 50});
  // Compared without a filter, so one extra message would fail the test too. WM_ACTIVATEAPP
  // belongs here because no window of the program was active before.
  EXPECT_EQ(Log().sequence(w), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE,
                                                   WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_NCACTIVATE,
                                                   WM_ACTIVATE, WM_SETFOCUS, WM_ERASEBKGND}));
  EXPECT_EQ(GetActiveWindow(), w);
  EXPECT_EQ(GetFocus(), w);
}

TEST_F(user_activation, SwitchingWithinTheProgramSendsNoActivateApp) {
  HWND first = CreateLoggedPopup(RECT{0, 0, 50, 50});
  HWND second = CreateLoggedPopup(RECT{60, 0, 110, 50});
  // Drops what creating the two windows logged, leaving the switch by itself.
  Log().clear();
  SetActiveWindow(first);
  // The first WM_NCACTIVATE and WM_ACTIVATE pair is for the window being left, the second for the
  // one being entered; the focus moves after both.
  EXPECT_EQ(Log().sequence(0, kActivationMessages),
            (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_NCACTIVATE, WM_ACTIVATE,
                               WM_KILLFOCUS, WM_SETFOCUS}));
  // The sequence above mixes both windows, so the first entry is checked for its receiver and for
  // wparam 0, which means deactivation.
  EXPECT_EQ(Log().messages.front().window, second);
  EXPECT_EQ(Log().messages.front().wparam, 0);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetFocus(), first);
}

TEST_F(user_activation, LosingTheDisplayFocusDeactivatesInTheOriginalOrder) {
  HWND w = CreateLoggedPopup(RECT{0, 0, 50, 50});
  // Lets the loop deal with whatever the creation left waiting, so that the log cleared next holds
  // the focus loss alone.
  session.run_for(0);
  Log().clear();
  session.focus_lost(10);
  session.run_for(10);
  EXPECT_EQ(Log().sequence(w, kActivationMessages),
            (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
  // WM_KILLFOCUS is left out: its wparam names the window that gets the focus and is no activation
  // state.
  for (const LoggedMessage& m : Log().messages) {
    if (m.message == WM_NCACTIVATE || m.message == WM_ACTIVATE || m.message == WM_ACTIVATEAPP) {
      EXPECT_EQ(m.wparam, 0) << std::hex << m.message;
    }
  }
  EXPECT_EQ(GetActiveWindow(), 0);
}

TEST_F(user_activation, FalseAnswerToDeactivationKeepsTheWindowActive) {
  HWND w = CreateLoggedPopup(RECT{0, 0, 50, 50});
  HWND other = CreateLoggedPopup(RECT{60, 0, 110, 50});
  // The window created last is the active one, so `w` has to be made active before it can refuse
  // to give that up.
  SetActiveWindow(w);
  AnswerDeactivation(w, FALSE);
  Log().clear();
  session.focus_lost(0);
  session.run_for(0);
  EXPECT_EQ(GetActiveWindow(), w);
  // SetActiveWindow returns the window that was active before. That is `w` here even though the
  // call changes nothing, so the next check is what shows the refusal.
  EXPECT_EQ(SetActiveWindow(other), w);
  EXPECT_EQ(GetActiveWindow(), w) << "another window of the program is refused too";
  // The refusal ends the exchange at WM_NCACTIVATE; neither of the later messages reaches the
  // window.
  EXPECT_EQ(Log().count(w, WM_ACTIVATE), 0u);
  EXPECT_EQ(Log().count(w, WM_ACTIVATEAPP), 0u);
}

// When the module itself takes the active window away, its refusal does not hold.
struct TakeAway {
  const char* name;
  // A plain function pointer is enough, as the lambdas below capture nothing.
  void (*take)(HWND);
  // Test listings show the case's name rather than its bytes.
  friend void PrintTo(const TakeAway& c, std::ostream* os) { *os << c.name; }
};

// Adds the way of taking the window away as a parameter, and keeps the session, log and
// AnswerDeactivation of the base fixture.
class user_activation_forced : public user_activation,
                               public ::testing::WithParamInterface<TakeAway> {};

TEST_P(user_activation_forced, ActivationMovesToTheOwnerWhateverTheAnswer) {
  HWND owner = CreateLoggedPopup(RECT{0, 0, 100, 100});
  // A rival for the activation: it is newer than the owner and lies higher, so a choice by
  // stacking order alone would pick it and fail the test.
  HWND unrelated = CreateLoggedPopup(RECT{200, 0, 250, 50});
  HWND owned = CreateLoggedPopup(RECT{10, 10, 60, 60}, 0, owner);
  ASSERT_EQ(GetActiveWindow(), owned);
  // The same answer that keeps a window active in the test above; here it must have no effect.
  AnswerDeactivation(owned, FALSE);
  GetParam().take(owned);
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_NE(GetActiveWindow(), unrelated);
}

// The last argument names the cases after their `name`, so a failure reads ".../Hide" instead of
// ".../0". Such names may hold letters and digits but no spaces.
INSTANTIATE_TEST_SUITE_P(
    TakeAways, user_activation_forced,
    ::testing::Values(TakeAway{"Hide", [](HWND w) { ShowWindow(w, SW_HIDE); }},
                      TakeAway{"Destroy", [](HWND w) { DestroyWindow(w); }},
                      TakeAway{"Disable", [](HWND w) { EnableWindow(w, FALSE); }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(user_activation, DestroyingTheLastWindowDeactivatesTheProgram) {
  HWND w = CreateLoggedPopup(RECT{0, 0, 50, 50});
  // A refusal is set on purpose: the whole sequence below must still run.
  AnswerDeactivation(w, FALSE);
  Log().clear();
  DestroyWindow(w);
  // Deactivation and the loss of focus come before WM_DESTROY, while the window still exists to
  // handle them.
  EXPECT_EQ(Log().sequence(w), (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP,
                                                   WM_KILLFOCUS, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_EQ(GetActiveWindow(), 0);
  EXPECT_EQ(GetFocus(), 0);
}

TEST_F(user_activation, ClickOnAnInactiveWindowActivatesItBeforeTheButtonMessage) {
  HWND left = CreateLoggedPopup(RECT{0, 0, 100, 100});
  HWND right = CreateLoggedPopup(RECT{150, 0, 250, 100});
  ASSERT_EQ(GetActiveWindow(), right);
  session.run_for(0);
  Log().clear();
  // The point lies inside `left` (0 to 100) and outside `right` (from 150), so the click meets the
  // inactive window.
  session.click(POINT{50, 50}, 0, 5);
  session.run_for(5);
  std::vector<UINT> seen = Log().sequence(left, {WM_SETCURSOR, WM_MOUSEACTIVATE, WM_ACTIVATE,
                                                 WM_LBUTTONDOWN, WM_LBUTTONUP});
  // WM_SETCURSOR comes before the press and again before the release. WM_MOUSEACTIVATE comes once,
  // since the window is already active when the button goes up.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN,
                                     WM_SETCURSOR, WM_LBUTTONUP}));
  for (const LoggedMessage& m : Log().messages) {
    // The window is checked too, because `right` gets a WM_ACTIVATE of its own with another wparam
    // when it is deactivated.
    if (m.window == left && m.message == WM_ACTIVATE) {
      EXPECT_EQ(m.wparam, WA_CLICKACTIVE);
    }
  }
  EXPECT_EQ(GetActiveWindow(), left);
}

TEST_F(user_activation, TopmostWindowsStayAboveAndOwnedWindowsAboveTheirOwner) {
  // Covers the whole screen, so the windows made below all compete with it at the points tested.
  HWND saver = CreateLoggedPopup(RECT{0, 0, 320, 240}, 0, 0, WS_EX_TOPMOST);
  HWND normal = CreateLoggedPopup(RECT{0, 0, 50, 50});
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), saver) << "a later normal window stays below";
  // Has no WS_EX_TOPMOST of its own; being owned by the topmost window is what lifts it above.
  HWND prompt = CreateLoggedPopup(RECT{0, 0, 50, 50}, 0, saver);
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), prompt);
  SetActiveWindow(saver);
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), prompt) << "the owner's activation keeps it above";
  // Activating a normal window must not bring it over the topmost group, although it covers the
  // same point.
  SetActiveWindow(normal);
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), prompt);
  // Smaller than `prompt`, which it partly hides: (10, 10) lies in both, (30, 30) in `prompt`
  // alone. The two points thus show the order of the pair.
  HWND box = CreateLoggedPopup(RECT{0, 0, 20, 20}, 0, saver);
  SetActiveWindow(saver);
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), box) << "owned windows keep their own order";
  EXPECT_EQ(WindowFromPoint(POINT{30, 30}), prompt);
}

TEST_F(user_activation, SetFocusMovesTheFocusBetweenChildren) {
  HWND parent = CreateLoggedPopup(RECT{0, 0, 100, 100});
  HWND a = CreateWindowEx(0, "logged", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, 1, 0,
                          nullptr);
  HWND b = CreateWindowEx(0, "logged", "", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, parent, 2, 0,
                          nullptr);
  // SetFocus returns the previous holder, which is the parent, focused when it was created and
  // activated.
  EXPECT_EQ(SetFocus(a), parent);
  Log().clear();
  EXPECT_EQ(SetFocus(b), a);
  // Exactly two messages: the focus moves inside one active window, so no activation message may
  // appear.
  ASSERT_EQ(Log().messages.size(), 2u);
  EXPECT_EQ(Log().messages[0].window, a);
  EXPECT_EQ(Log().messages[0].message, WM_KILLFOCUS);
  // Each message names the other side: WM_KILLFOCUS the window that gains the focus, WM_SETFOCUS
  // the one that lost it.
  EXPECT_EQ(Log().messages[0].wparam, b);
  EXPECT_EQ(Log().messages[1].window, b);
  EXPECT_EQ(Log().messages[1].message, WM_SETFOCUS);
  EXPECT_EQ(Log().messages[1].wparam, a);
  EXPECT_EQ(GetFocus(), b);
}

}  // namespace
