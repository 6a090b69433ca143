// The task's queue: what comes out in which order, timers on the virtual clock, registered
// messages, window classes and their windows' extra bytes, WM_QUIT, and a loop that could only
// wait for ever.
#include <gtest/gtest.h>

#include "platform/diagnostics.h"
#include "platform/user.h"
#include "platform/user/user_extras.h"
#include "tests/support/headless_session.h"
#include "tests/support/message_log.h"

namespace {

class user_queue : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(RegisterLoggedClass(), 0);
    window = CreateLoggedPopup(RECT{0, 0, 100, 100});
    ASSERT_NE(window, 0);
    session.run_for(0);  // the creation's own painting and cursor update
    Log().clear();
  }

  HeadlessSession session{200, 200};
  HWND window = 0;
};

using user_queue_DeathTest = user_queue;

TEST_F(user_queue, PostedAndInputComeBeforePaintAndPaintBeforeTimers) {
  SetTimer(window, 1, 100, nullptr);
  // Waiting on the screen moves the clock without retrieving messages, so the timer is due
  // together with the rest, and the order is the queue's choice.
  session.screen().wait_for_input(session.now_ms() + 100);  // the timer is due, unretrieved
  InvalidateRect(window, nullptr, FALSE);
  session.key_press('Q', 'q', false, 0);
  // Posted after the key is scripted and yet expected first, so posted messages go ahead of input.
  PostMessage(window, WM_USER + 1, 0, 0);
  session.run_for(0);
  std::vector<UINT> order = Log().sequence(window, {WM_USER + 1, WM_KEYDOWN, WM_PAINT, WM_TIMER});
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
}

TEST_F(user_queue, TimerFiresOncePerIntervalOverAnHourOfVirtualTime) {
  ASSERT_EQ(SetTimer(window, 200, 5000, nullptr), 200);
  session.run_for(3'600'000);
  // 3,600,000 ms / 5000 ms = 720 ticks.
  EXPECT_EQ(Log().count(window, WM_TIMER), 720u);
  for (const LoggedMessage& m : Log().messages) {
    if (m.message == WM_TIMER) {
      EXPECT_EQ(m.wparam, 200);
    }
  }
}

TEST_F(user_queue, LongWorkLeavesOneTimerMessageNotOnePerMissedInterval) {
  SetTimer(window, 7, 10, nullptr);
  // A second of work without looking at the queue: the clock moves on past 100 intervals.
  session.screen().wait_for_input(session.now_ms() + 1000);
  MSG msg;
  int timers_seen = 0;
  // The loop runs until nothing is ready, so a backlog of WM_TIMER messages would show up in the
  // count.
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_TIMER) ++timers_seen;
    DispatchMessage(&msg);
  }
  EXPECT_EQ(timers_seen, 1);
}

TEST_F(user_queue, ZeroIntervalTimerDoesNotStarveInput) {
  ASSERT_NE(SetTimer(window, 1, 0, nullptr), 0);
  session.key_press(VK_ESCAPE, 0x1B, false, 250);
  // The zero-interval timer has 250 ms to crowd out the key before it is due; the key must still
  // get through within 1000 ms.
  ASSERT_TRUE(session.run_until([&] { return Log().count(window, WM_KEYDOWN) == 1; }, 1000));
  EXPECT_GT(Log().count(window, WM_TIMER), 0u);
}

// Timers fire on the system clock's 55 ms tick: a shorter interval waits for the next tick, so
// even an interval of 0 cannot keep the program busy.
TEST_F(user_queue, IntervalsBelowTheSystemTickWaitForTheNextTick) {
  struct Case {
    DWORD interval;
    unsigned ticks_in_1100_ms;
  };
  // With a 55 ms tick, 1100 / 55 = 20, and 0, 1 and 54 are all raised to that. An interval of 110
  // gives 1100 / 110 = 10.
  for (const Case& c : {Case{0, 20}, Case{1, 20}, Case{54, 20}, Case{55, 20}, Case{110, 10}}) {
    ASSERT_NE(SetTimer(window, 5, c.interval, nullptr), 0);
    Log().clear();
    session.run_for(1100);
    EXPECT_EQ(Log().count(window, WM_TIMER), c.ticks_in_1100_ms) << "interval " << c.interval;
    KillTimer(window, 5);
  }
}

TEST_F(user_queue, KillTimerStopsTicksAndEveryTimerIsCounted) {
  int before = LiveObjects(ObjectKind::Timer);
  ASSERT_EQ(SetTimer(window, 3, 100, nullptr), 3);
  ASSERT_EQ(SetTimer(window, 3, 60, nullptr), 3) << "setting it again replaces it";
  EXPECT_EQ(LiveObjects(ObjectKind::Timer), before + 1);
  session.run_for(240);
  // 240 / 60 = 4 shows the new interval in force; the replaced 100 ms would have given 2.
  EXPECT_EQ(Log().count(window, WM_TIMER), 4u);
  EXPECT_TRUE(KillTimer(window, 3));
  EXPECT_FALSE(KillTimer(window, 3));
  EXPECT_EQ(LiveObjects(ObjectKind::Timer), before);
  session.run_for(1000);
  EXPECT_EQ(Log().count(window, WM_TIMER), 4u);
}

TEST_F(user_queue, DestroyingTheWindowReleasesItsTimers) {
  int timers = LiveObjects(ObjectKind::Timer);
  int windows = LiveObjects(ObjectKind::Window);
  SetTimer(window, 1, 10, nullptr);
  SetTimer(window, 2, 20, nullptr);
  DestroyWindow(window);
  EXPECT_EQ(LiveObjects(ObjectKind::Timer), timers);
  EXPECT_EQ(LiveObjects(ObjectKind::Window), windows - 1);
}

TEST_F(user_queue, TimerCallbackRunsInsteadOfTheWindowProcedure) {
  static int calls = 0;
  calls = 0;
  // With no window and an id of 0 the system picks the id, and the returned value is what
  // KillTimer needs later. The lambda has no captures, so it counts in a static.
  UINT id = SetTimer(0, 0, 100, [](HWND, UINT message, UINT, DWORD) {
    if (message == WM_TIMER) ++calls;
  });
  ASSERT_NE(id, 0);
  session.run_for(1000);
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(Log().count(window, WM_TIMER), 0u);
  KillTimer(0, id);
}

TEST_F(user_queue, InjectedFaultsMakeTimerAndRegisteredMessageFail) {
  // The fault is used up by a single call, so the same SetTimer succeeds straight after.
  InjectFault(Fault::SetTimer);
  EXPECT_EQ(SetTimer(window, 200, 1000, nullptr), 0);
  EXPECT_EQ(SetTimer(window, 200, 1000, nullptr), 200) << "only the one call fails";
  InjectFault(Fault::RegisterWindowMessage);
  EXPECT_EQ(RegisterWindowMessage("Help"), 0);
}

TEST_F(user_queue, RegisteredMessagesShareNumbersByNameIgnoringCase) {
  UINT help = RegisterWindowMessage("Zentor Help");
  EXPECT_GE(help, 0xC000);
  EXPECT_EQ(RegisterWindowMessage("ZENTOR help"), help);
  EXPECT_NE(RegisterWindowMessage("Other"), help);
}

TEST_F(user_queue, ClassInfoIsFoundByNameOrAtomUntilTheWindowSystemIsReset) {
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = DefWindowProc;
  wc.cbWndExtra = 6;
  wc.hCursor = LoadCursor(0, MAKEINTRESOURCE(IDC_IBEAM_ID));
  wc.lpszClassName = "Probe";
  const ATOM atom = RegisterClass(&wc);
  ASSERT_NE(atom, 0);
  EXPECT_EQ(RegisterClass(&wc), 0) << "a name is registered once";
  // A class is looked up by its name, whatever the case, or by its atom packed into a pointer with
  // MAKEINTRESOURCE.
  for (LPCSTR name : {static_cast<LPCSTR>("PROBE"), MAKEINTRESOURCE(atom)}) {
    WNDCLASS found{};
    ASSERT_TRUE(GetClassInfo(0, name, &found));
    EXPECT_EQ(found.style, CS_DBLCLKS);
    EXPECT_EQ(found.lpfnWndProc, &DefWindowProc);
    EXPECT_EQ(found.cbWndExtra, 6);
    EXPECT_EQ(found.hCursor, wc.hCursor);
    // This compares pointers: the caller's own argument comes back, so for the atom form it is not
    // readable text.
    EXPECT_EQ(found.lpszClassName, name);
  }
  WNDCLASS untouched{};
  untouched.cbWndExtra = 99;
  EXPECT_FALSE(GetClassInfo(0, "Absent", &untouched));
  // The 99 is a marker: a failed lookup must leave the caller's structure alone.
  EXPECT_EQ(untouched.cbWndExtra, 99);
  EXPECT_FALSE(GetClassInfo(0, "Probe", nullptr));
  ResetWindowSystem();
  EXPECT_FALSE(GetClassInfo(0, "Probe", &untouched));
}

TEST_F(user_queue, ExtraWindowBytesHoldWordsAndLongsOnlyWithinTheClassesCount) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.cbWndExtra = 6;
  wc.lpszClassName = "Extra";
  ASSERT_NE(RegisterClass(&wc), 0);
  const HWND w = CreateWindowEx(0, "Extra", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(w, 0);
  EXPECT_EQ(GetWindowLong(w, 2), 0) << "the bytes start as zeros";
  EXPECT_EQ(SetWindowWord(w, 4, 0x1234), 0);
  EXPECT_EQ(SetWindowWord(w, 4, 0x5678), 0x1234) << "the previous value comes back";
  EXPECT_EQ(GetWindowWord(w, 4), 0x5678);
  EXPECT_EQ(SetWindowLong(w, 0, 0x11223344), 0);
  EXPECT_EQ(GetWindowLong(w, 0), 0x11223344);
  // 0x11223344 is stored as the bytes 44 33 22 11, so the word at offset 2 is made of 22 and 11,
  // which reads 0x1122.
  EXPECT_EQ(GetWindowWord(w, 2), 0x1122) << "low byte first";

  // Values that would reach past the sixth byte are neither read nor written.
  EXPECT_EQ(SetWindowWord(w, 5, 0x7777), 0);
  // A long at 3 needs bytes 3 to 6 and a word at 5 needs 5 and 6, but the last byte is 5. Such a
  // call returns 0 and changes nothing, not even the bytes that would fit.
  EXPECT_EQ(SetWindowLong(w, 3, 0x7777), 0);
  EXPECT_EQ(GetWindowWord(w, 4), 0x5678);
  EXPECT_EQ(GetWindowLong(w, 4), 0);
  EXPECT_EQ(GetWindowWord(w, 6), 0);
  EXPECT_EQ(GetWindowWord(w, -2), 0);
  DestroyWindow(w);
}

TEST_F(user_queue, BroadcastReachesEveryTopLevelWindowButNoChild) {
  // Neither being hidden nor being owned and disabled keeps a top-level window out of a broadcast.
  HWND hidden = CreateWindowEx(0, "logged", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  HWND owned = CreateLoggedPopup(RECT{0, 0, 10, 10}, 0, window);
  HWND child = CreateWindowEx(0, "logged", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window, 1, 0,
                              nullptr);
  EnableWindow(owned, FALSE);
  session.run_for(0);
  Log().clear();
  EXPECT_EQ(SendMessage(HWND_BROADCAST, WM_WININICHANGE, 0, 0), 0);
  // The posted broadcast waits in the queue until run_for, while the sent one above has reached
  // the windows before SendMessage returns.
  EXPECT_TRUE(PostMessage(HWND_BROADCAST, WM_USER + 5, 7, 9));
  for (HWND top : {window, hidden, owned}) {
    EXPECT_EQ(Log().count(top, WM_WININICHANGE), 1u) << "sent at once";
  }
  session.run_for(0);
  for (HWND top : {window, hidden, owned}) EXPECT_EQ(Log().count(top, WM_USER + 5), 1u);
  EXPECT_EQ(Log().count(child, WM_WININICHANGE), 0u);
  EXPECT_EQ(Log().count(child, WM_USER + 5), 0u);
}

TEST_F(user_queue, SendMessageRunsAtOnceNested) {
  HWND second = CreateLoggedPopup(RECT{0, 0, 10, 10});
  Log().clear();
  Log().answers[{window, WM_USER}] = [&](HWND, WPARAM, LPARAM) -> LRESULT {
    // The inner call finishes before the outer one returns, so 41 comes back and becomes 42.
    return SendMessage(second, WM_USER + 2, 0, 0) + 1;
  };
  Log().answers[{second, WM_USER + 2}] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 41; };
  EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 42);
  // Passing 0 for the window takes in the messages of both windows, listed in the order they were
  // received.
  EXPECT_EQ(Log().sequence(0, {WM_USER, WM_USER + 2}), (std::vector<UINT>{WM_USER, WM_USER + 2}));
  EXPECT_EQ(SendMessage(0x7777, WM_USER, 0, 0), 0) << "no such window";
}

TEST_F(user_queue, QuitEndsGetMessageWithItsCode) {
  PostQuitMessage(7);
  MSG msg;
  // GetMessage returns false for WM_QUIT, which ends a message loop; the code given to
  // PostQuitMessage travels in wParam.
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7);
}

TEST_F(user_queue, GetMessageThatCouldOnlyWaitForEverFailsTheTest) {
  MSG msg;
  // Nothing is scripted and no timer is set, so no event could end the wait. The session's
  // starvation handler throws in place of hanging the test.
  EXPECT_THROW(GetMessage(&msg, 0, 0, 0), HeadlessSession::Starved);
}

TEST_F(user_queue_DeathTest, WithoutTheSessionsHandlerAStarvedLoopEndsTheProgram) {
  SetStarvationHandler(nullptr);
  MSG msg;
  // EXPECT_EXIT runs the call in a child process, so the exit with code 2 does not take the test
  // program with it.
  EXPECT_EXIT(GetMessage(&msg, 0, 0, 0), ::testing::ExitedWithCode(2), "nothing more can happen");
}

TEST_F(user_queue, TranslateMessageMakesCharactersFromKeysWithOne) {
  session.key_press('A', 'a', false, 0);
  session.key_press(VK_SHIFT, 0, false, 0);
  session.key_press('X', 'x', true, 0);
  session.run_for(0);
  std::vector<UINT> order =
      Log().sequence(window, {WM_KEYDOWN, WM_CHAR, WM_SYSKEYDOWN, WM_SYSCHAR});
  // Shift carries no character and yields just its WM_KEYDOWN. The key with Alt gives the system
  // forms, WM_SYSKEYDOWN and WM_SYSCHAR.
  EXPECT_EQ(order, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_SYSKEYDOWN,
                                      WM_SYSCHAR}));
  for (const LoggedMessage& m : Log().messages) {
    if (m.message == WM_CHAR) {
      EXPECT_EQ(m.wparam, 'a');
    }
    if (m.message == WM_SYSCHAR) {
      EXPECT_EQ(m.wparam, 'x');
    }
  }
}

}  // namespace
