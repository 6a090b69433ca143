// The WH_MSGFILTER chain: the newest hook is asked first and hands on with DefHookProc.
#include <gtest/gtest.h>

#include <string>

#include "platform/diagnostics.h"
#include "tests/support/headless_session.h"
#include "platform/user.h"

namespace {

// Each hook appends its name and a space as it runs, so one string shows which hooks were asked
// and in what order.
std::string calls;
HOOKPROC below_first = nullptr;
HOOKPROC below_second = nullptr;

LRESULT FirstHook(INT code, WPARAM wparam, MSG* msg) {
  calls += "first ";
  if (code < 0) return DefHookProc(code, wparam, msg, &below_first);
  return msg->message == WM_KEYDOWN ? 1 : 0;
}

LRESULT SecondHook(INT code, WPARAM wparam, MSG* msg) {
  calls += "second ";
  // Taking F1 here skips DefHookProc, so FirstHook is not asked and calls holds just "second ".
  if (code == MSGF_DIALOGBOX && msg->wParam == VK_F1) return 1;
  return DefHookProc(code, wparam, msg, &below_second);
}

class user_hooks : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    // Each call returns the hook that was newest until then: null for the first, FirstHook for the
    // second. The hooks hand these values to DefHookProc, which needs them to find the next one
    // down.
    below_first = SetWindowsHook(WH_MSGFILTER, FirstHook);
    below_second = SetWindowsHook(WH_MSGFILTER, SecondHook);
  }
  HeadlessSession session;
};

TEST_F(user_hooks, NewestHookIsAskedFirstAndPassesOnDownTheChain) {
  EXPECT_EQ(below_first, nullptr);
  EXPECT_EQ(below_second, FirstHook);
  MSG f1{0, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
  EXPECT_TRUE(CallMsgFilter(&f1, MSGF_DIALOGBOX));
  EXPECT_EQ(calls, "second ");
  calls.clear();
  MSG other{0, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
  EXPECT_TRUE(CallMsgFilter(&other, MSGF_DIALOGBOX));
  EXPECT_EQ(calls, "second first ");
  calls.clear();
  MSG up{0, WM_KEYUP, 'A', 0, 0, {0, 0}};
  EXPECT_FALSE(CallMsgFilter(&up, MSGF_DIALOGBOX));
  EXPECT_EQ(calls, "second first ");
}

TEST_F(user_hooks, UnhookingRemovesAHookAndItsCount) {
  EXPECT_EQ(LiveObjects(ObjectKind::Hook), 2);
  // With SecondHook gone, F1 falls to FirstHook, which takes it as a WM_KEYDOWN. Unhooking the
  // same procedure again fails and must not lower the count a second time.
  EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, SecondHook));
  EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, SecondHook));
  EXPECT_EQ(LiveObjects(ObjectKind::Hook), 1);
  MSG key{0, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
  EXPECT_TRUE(CallMsgFilter(&key, MSGF_DIALOGBOX));
  EXPECT_EQ(calls, "first ");
  EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, FirstHook));
  EXPECT_FALSE(CallMsgFilter(&key, MSGF_DIALOGBOX)) << "no hook: nobody takes it";
  EXPECT_EQ(LiveObjects(ObjectKind::Hook), 0);
}

// The inner session lives just for its braces, and no hook is removed by hand, so the empty chain
// afterwards is the session's work.
TEST_F(user_hooks, SessionResetRemovesLeftoverHooks) {
  { HeadlessSession fresh; }
  EXPECT_EQ(LiveObjects(ObjectKind::Hook), 0);
  MSG key{0, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
  EXPECT_FALSE(CallMsgFilter(&key, MSGF_DIALOGBOX));
}

}  // namespace
