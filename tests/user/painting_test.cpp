// Painting: erasing with the class brush, what a window's device context may draw on, what
// shows again when a window goes, the frames' client areas and the caption's colours.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/diagnostics.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "platform/user/user_extras.h"
#include "tests/support/headless_session.h"
#include "tests/support/message_log.h"

namespace {

// Pixels read back as 0xRRGGBB, while RGB() builds a COLORREF with red in the low byte: RGB(255,
// 0, 0) is 0x0000FF and shows as kRed.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
constexpr std::uint32_t kDesktop = 0x008080;
constexpr std::uint32_t kCaptionBlue = 0x000080, kWhite = 0xFFFFFF;

class user_painting : public ::testing::Test {
 protected:
  void TearDown() override {
    for (HBRUSH b : brushes) DeleteObject(b);
  }

  // The fixture owns the brush and deletes it in TearDown, so callers must not.
  HBRUSH Brush(COLORREF colour) {
    brushes.push_back(CreateSolidBrush(colour));
    return brushes.back();
  }

  // A class of its own colour, and a visible popup of it.
  HWND Popup(const char* class_name, COLORREF colour, const RECT& r, DWORD style = 0,
             DWORD ex_style = 0) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = Brush(colour);
    wc.lpszClassName = class_name;
    // A class name registers once, so a second popup under the same name in one test would be
    // erased with the first one's brush. Each colour needs its own name.
    RegisterClass(&wc);
    return CreateWindowEx(ex_style, class_name, "Caption", WS_POPUP | WS_VISIBLE | style, r.left,
                          r.top, static_cast<INT>(r.right - r.left),
                          static_cast<INT>(r.bottom - r.top), 0, 0, 0, nullptr);
  }

  // This draws directly through GetDC, with no WM_PAINT, so what ends up on the screen shows the
  // clipping of the window's device context alone.
  void FillClient(HWND w, COLORREF colour) {
    HDC dc = GetDC(w);
    RECT client;
    GetClientRect(w, &client);
    FillRect(dc, &client, Brush(colour));
    ReleaseDC(w, dc);
  }

  HeadlessSession session{200, 160};
  std::vector<HBRUSH> brushes;
};

TEST_F(user_painting, ClassBrushErasesTheWindowAsItShows) {
  HWND w = Popup("red", RGB(255, 0, 0), RECT{10, 10, 60, 40});
  ASSERT_NE(w, 0);
  // No messages have been run yet, so the erase must have happened during creation. Rectangles
  // leave out their right and bottom edges, which makes x = 60 the first column outside.
  EXPECT_TRUE(session.screen().region_is(RECT{10, 10, 60, 40}, kRed));
  EXPECT_EQ(session.screen().pixel(60, 20), 0u);
}

TEST_F(user_painting, DrawingBeforeTheFirstPaintMessageStays) {
  // As the slide show does: its first picture is drawn by a message posted at creation,
  // before the queue's WM_PAINT, and the paint must not erase it again.
  HWND w = Popup("red", RGB(255, 0, 0), RECT{0, 0, 100, 100});
  FillClient(w, RGB(0, 255, 0));
  session.run_for(0);
  EXPECT_TRUE(session.screen().region_is(RECT{0, 0, 100, 100}, kGreen));
}

TEST_F(user_painting, WhatAWindowUncoversIsErasedBelowAndOnTheDesktop) {
  Popup("red", RGB(255, 0, 0), RECT{0, 0, 100, 100});
  HWND top = Popup("blue", RGB(0, 0, 255), RECT{50, 50, 150, 150}, 0, WS_EX_TOPMOST);
  session.run_for(0);
  ASSERT_EQ(session.screen().pixel(75, 75), kBlue);
  DestroyWindow(top);
  session.run_for(0);
  // The blue square splits in three: its part over the red window, from 50 to 100 on both axes,
  // turns red, and the two strips beyond it fall to the desktop.
  EXPECT_TRUE(session.screen().region_is(RECT{50, 50, 100, 100}, kRed));
  EXPECT_TRUE(session.screen().region_is(RECT{100, 50, 150, 150}, kDesktop));
  EXPECT_TRUE(session.screen().region_is(RECT{50, 100, 100, 150}, kDesktop));
}

TEST_F(user_painting, HidingAndMovingUncoverToo) {
  Popup("red", RGB(255, 0, 0), RECT{0, 0, 200, 160});
  HWND top = Popup("blue", RGB(0, 0, 255), RECT{20, 20, 60, 60});
  session.run_for(0);
  ShowWindow(top, SW_HIDE);
  session.run_for(0);
  EXPECT_TRUE(session.screen().region_is(RECT{20, 20, 60, 60}, kRed));
  ShowWindow(top, SW_SHOW);
  session.run_for(0);
  EXPECT_TRUE(session.screen().region_is(RECT{20, 20, 60, 60}, kBlue));
  // The old and new places do not overlap, so one move has to show both effects: red returning at
  // 20 to 60 and blue drawn at 100 to 140.
  MoveWindow(top, 100, 100, 40, 40, TRUE);
  session.run_for(0);
  EXPECT_TRUE(session.screen().region_is(RECT{20, 20, 60, 60}, kRed));
  EXPECT_TRUE(session.screen().region_is(RECT{100, 100, 140, 140}, kBlue));
}

TEST_F(user_painting, WhatWasDrawnIsPresentedBeforeTheQueueWaits) {
  HWND w = Popup("red", RGB(255, 0, 0), RECT{0, 0, 100, 100});
  SetTimer(w, 1, 1000, nullptr);
  session.run_for(0);
  std::size_t presents = session.screen().presents();
  session.run_for(3000);  // three waits with nothing drawn
  EXPECT_EQ(session.screen().presents(), presents);
  FillClient(w, RGB(0, 255, 0));
  session.run_for(1000);
  // A single fill adds exactly one present, even though the timer goes on waking the loop.
  EXPECT_EQ(session.screen().presents(), presents + 1);
}

TEST_F(user_painting, WindowRaisedByActivationDrawsWhatWasCovered) {
  HWND lower = Popup("red", RGB(255, 0, 0), RECT{0, 0, 100, 100}, WS_CAPTION);
  Popup("blue", RGB(0, 0, 255), RECT{50, 50, 150, 150});
  session.run_for(0);
  ASSERT_EQ(session.screen().pixel(75, 75), kBlue);
  SetActiveWindow(lower);
  session.run_for(0);
  // The region stops at 99 because the window's last column and row, 99, belong to its one-pixel
  // border.
  EXPECT_TRUE(session.screen().region_is(RECT{50, 50, 99, 99}, kRed));
  EXPECT_EQ(session.screen().pixel(99, 75), 0x000000u) << "its border, drawn again";
  EXPECT_EQ(session.screen().pixel(120, 120), kBlue);
}

TEST_F(user_painting, DeviceContextDrawsOnlyWhereTheWindowShows) {
  HWND below = Popup("red", RGB(255, 0, 0), RECT{0, 0, 100, 100});
  Popup("blue", RGB(0, 0, 255), RECT{50, 50, 150, 150});
  session.run_for(0);
  // The fill asks for the full 100 by 100 client area, but the blue popup hides the quarter from
  // (50, 50), so green appears just in the other three.
  FillClient(below, RGB(0, 255, 0));
  EXPECT_TRUE(session.screen().region_is(RECT{0, 0, 100, 50}, kGreen));
  EXPECT_TRUE(session.screen().region_is(RECT{0, 50, 50, 100}, kGreen));
  EXPECT_TRUE(session.screen().region_is(RECT{50, 50, 100, 100}, kBlue));
}

struct ClipCase {
  const char* name;
  DWORD parent_style;
  // Colour at (15, 15) after the parent fills itself; that point lies in the child, which spans 10
  // to 30.
  std::uint32_t under_child;
  // Test listings show the case's name rather than its bytes.
  friend void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }
};

class user_painting_children : public user_painting,
                               public ::testing::WithParamInterface<ClipCase> {};

TEST_P(user_painting_children, ParentDrawsOverChildrenUnlessItClipsThem) {
  HWND parent = Popup("red", RGB(255, 0, 0), RECT{0, 0, 100, 100}, GetParam().parent_style);
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.hbrBackground = Brush(RGB(0, 0, 255));
  wc.lpszClassName = "child";
  RegisterClass(&wc);
  CreateWindowEx(0, "child", "", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent, 1, 0, nullptr);
  session.run_for(0);
  ASSERT_EQ(session.screen().pixel(15, 15), kBlue);
  FillClient(parent, RGB(0, 255, 0));
  EXPECT_EQ(session.screen().pixel(15, 15), GetParam().under_child);
  EXPECT_EQ(session.screen().pixel(50, 50), kGreen);
}

INSTANTIATE_TEST_SUITE_P(
    user_clipping, user_painting_children,
    ::testing::Values(ClipCase{"WithoutClipChildren", 0, kGreen},
                      ClipCase{"WithClipChildren", WS_CLIPCHILDREN, kBlue}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct FrameCase {
  const char* name;
  DWORD style;
  DWORD ex_style;
  INT client_width, client_height;  // of a 100 x 80 window
  // Test listings show the case's name rather than its bytes.
  friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }
};

class user_painting_frames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(user_painting_frames, FrameLeavesTheClientRectangle) {
  HeadlessSession session(200, 200);
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "framed";
  RegisterClass(&wc);
  const FrameCase& c = GetParam();
  HWND w = CreateWindowEx(c.ex_style, "framed", "", WS_POPUP | c.style, 0, 0, 100, 80, 0, 0, 0,
                          nullptr);
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, c.client_width);
  EXPECT_EQ(client.bottom, c.client_height);
  RECT wanted{0, 0, c.client_width, c.client_height};
  // The reverse calculation: growing the expected client size by the same styles must give 100 by
  // 80 again. The edges move outward, so sizes are taken as differences.
  AdjustWindowRectEx(&wanted, WS_POPUP | c.style, FALSE, c.ex_style);
  EXPECT_EQ(wanted.right - wanted.left, 100);
  EXPECT_EQ(wanted.bottom - wanted.top, 80);
}

// A border costs 1 pixel a side: 100 - 2 = 98 and 80 - 2 = 78. A caption takes 19 more rows, 78 -
// 19 = 59. The modal frame costs 4 a side, giving 92 by 72, and 72 - 19 = 53 rows with a caption.
INSTANTIATE_TEST_SUITE_P(
    user_frames, user_painting_frames,
    ::testing::Values(FrameCase{"Bare", 0, 0, 100, 80},
                      FrameCase{"Border", WS_BORDER, 0, 98, 78},
                      FrameCase{"Caption", WS_CAPTION, 0, 98, 59},
                      FrameCase{"ModalFrame", DS_MODALFRAME, 0, 92, 72},
                      FrameCase{"ModalFrameWithCaption", WS_CAPTION, WS_EX_DLGMODALFRAME, 92,
                                53}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(user_painting, CaptionIsBlueWhenActiveAndWhiteWhenNot) {
  HWND framed = Popup("red", RGB(255, 0, 0), RECT{0, 0, 120, 80}, WS_CAPTION | WS_SYSMENU);
  session.run_for(0);
  // Far right of the caption bar: neither the title nor the system-menu box.
  EXPECT_EQ(session.screen().pixel(110, 8), kCaptionBlue);
  EXPECT_EQ(session.screen().pixel(30, 30), kRed);
  EXPECT_EQ(session.screen().pixel(0, 30), 0x000000u) << "the border";
  // The second popup takes the activation and lies clear of the caption, so the colour change at
  // (110, 8) comes from redrawing and not from being covered.
  Popup("blue", RGB(0, 0, 255), RECT{150, 100, 190, 150});
  session.run_for(0);
  ASSERT_NE(GetActiveWindow(), framed);
  EXPECT_EQ(session.screen().pixel(110, 8), kWhite);
}

TEST_F(user_painting, BeginPaintHandsTheInvalidAreaAndValidatesIt) {
  // The 0 registers the class without a background brush, so WM_ERASEBKGND is still sent but
  // erases nothing.
  ASSERT_NE(RegisterLoggedClass(CS_DBLCLKS, 0), 0);
  HWND w = CreateLoggedPopup(RECT{0, 0, 100, 100});
  session.run_for(0);
  PAINTSTRUCT seen{};
  Log().answers[{w, WM_PAINT}] = [&](HWND window, WPARAM, LPARAM) -> LRESULT {
    BeginPaint(window, &seen);
    EndPaint(window, &seen);
    return 0;
  };
  Log().clear();
  RECT a{10, 10, 20, 20}, b{30, 5, 40, 15};
  InvalidateRect(w, &a, TRUE);
  InvalidateRect(w, &b, FALSE);
  session.run_for(0);
  EXPECT_EQ(Log().count(w, WM_PAINT), 1u);
  // The two rectangles are joined into their bounding box: left min(10, 30), top min(10, 5), right
  // max(20, 40), bottom max(20, 15).
  EXPECT_EQ(seen.rcPaint.left, 10);
  EXPECT_EQ(seen.rcPaint.top, 5);
  EXPECT_EQ(seen.rcPaint.right, 40);
  EXPECT_EQ(seen.rcPaint.bottom, 20);
  // One invalidation asked for erasing, and the later one without it does not withdraw the
  // request.
  EXPECT_EQ(Log().count(w, WM_ERASEBKGND), 1u);
  EXPECT_TRUE(seen.fErase) << "no class brush: nothing erased, the window must";
  InvalidateRect(w, &a, FALSE);
  // Validating before the queue runs removes the pending area, so no second WM_PAINT comes.
  ValidateRect(w, nullptr);
  session.run_for(0);
  EXPECT_EQ(Log().count(w, WM_PAINT), 1u);
}

TEST_F(user_painting, ThousandsOfTicksDrawingLeaveNoDeviceContextBehind) {
  ASSERT_NE(RegisterLoggedClass(CS_DBLCLKS, 0), 0);
  HWND w = CreateLoggedPopup(RECT{0, 0, 200, 160});
  HBRUSH green = Brush(RGB(0, 255, 0));
  int before = LiveObjects(ObjectKind::DeviceContext);
  Log().answers[{w, WM_TIMER}] = [&](HWND window, WPARAM, LPARAM) -> LRESULT {
    HDC dc = GetDC(window);
    RECT r{0, 0, 200, 160};
    FillRect(dc, &r, green);
    ReleaseDC(window, dc);
    // Invalidating on each tick brings painting into the loop too, so a context kept there would
    // show in the count as well.
    InvalidateRect(window, nullptr, TRUE);
    return 0;
  };
  SetTimer(w, 1, 1000, nullptr);
  // 5,000,000 ms of virtual time at 1000 ms a tick gives the 5000 timer messages expected.
  session.run_for(5'000'000);
  EXPECT_EQ(Log().count(w, WM_TIMER), 5000u);
  EXPECT_EQ(LiveObjects(ObjectKind::DeviceContext), before);
  DestroyWindow(w);
  EXPECT_EQ(LiveObjects(ObjectKind::Window), 0);
  // No KillTimer is called: destroying the window has to release its timer.
  EXPECT_EQ(LiveObjects(ObjectKind::Timer), 0);
}

}  // namespace
