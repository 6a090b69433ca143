// LoadIcon and DrawIcon (USER) over the icon images GDI makes: the module's icons from its resource
// table and the system's own.
#include <gtest/gtest.h>

#include <set>

#include "platform/resources.h"
#include "platform/user.h"
#include "tests/gdi/gdi_fixture.h"

namespace {

class gdi_icons : public GdiFrameTest {};

constexpr LPCSTR kRows[] = {"0.", "1F", "2"};  // the last row is short: its missing pixel is clear
constexpr IconResource kIcon[] = {
    {5,
     2,
     3,
     {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      RGB(255, 255, 255)},
     kRows},
};
const ModuleResources kModule{{"ICONTEST", "icons", {}, 0, 0}, {}, {}, kIcon};

TEST_F(gdi_icons, ModuleIconIsDrawnWithItsTransparentPixelsLeftAlone) {
  const HINSTANCE instance = RegisterModule(kModule);
  const HICON icon = LoadIcon(instance, MAKEINTRESOURCE(5));
  ASSERT_NE(icon, 0);
  EXPECT_EQ(LoadIcon(instance, "#5"), icon);  // loaded once, by number or "#number"
  EXPECT_EQ(LoadIcon(instance, MAKEINTRESOURCE(6)), 0);
  EXPECT_EQ(LoadIcon(instance, "SLIDE"), 0);
  ASSERT_TRUE(DrawIcon(dc_, 3, 4, icon));
  EXPECT_EQ(Pixel(3, 4), 0xFF0000u);
  EXPECT_EQ(Pixel(4, 4), kBackground);
  EXPECT_EQ(Pixel(3, 5), 0x00FF00u);
  EXPECT_EQ(Pixel(4, 5), 0xFFFFFFu);
  EXPECT_EQ(Pixel(3, 6), 0x0000FFu);
  EXPECT_EQ(Pixel(4, 6), kBackground);
  EXPECT_EQ(ChangedPixels(), 4);
  // Partly off the screen: the part inside is drawn (here only the white pixel).
  ClearFrame();
  ASSERT_TRUE(DrawIcon(dc_, -1, -1, icon));
  EXPECT_EQ(Pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(ChangedPixels(), 1);
}

TEST_F(gdi_icons, SystemIconsAreThirtyTwoSquareWithClearCorners) {
  std::set<HICON> handles;
  for (LPCSTR name : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
    SCOPED_TRACE(RESOURCE_ID(name));
    ClearFrame();
    const HICON icon = LoadIcon(0, name);
    ASSERT_NE(icon, 0);
    EXPECT_EQ(LoadIcon(0, name), icon);
    handles.insert(icon);
    Retarget(POINT{0, 0}, {RECT{0, 0, kWidth, kHeight}});
    ASSERT_TRUE(DrawIcon(dc_, 4, -1, icon));
    EXPECT_EQ(Pixel(4, 0), kBackground);  // the icon's corner
    EXPECT_GT(ChangedPixels(), 300);
    for (int y = 0; y < kHeight; ++y) {
      EXPECT_EQ(Pixel(3, y), kBackground);
      EXPECT_EQ(Pixel(36, y), kBackground);
    }
  }
  EXPECT_EQ(handles.size(), 5u);
  EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(1)), 0);
}

TEST_F(gdi_icons, StopSignIsARedDiscWithAWhiteCross) {
  ASSERT_TRUE(DrawIcon(dc_, 0, 0, LoadIcon(0, IDI_HAND)));
  EXPECT_EQ(Pixel(16, 16), 0xFFFFFFu);  // where the bars cross
  EXPECT_EQ(Pixel(16, 4), 0xFF0000u);   // the disc above the cross
  ClearFrame();
  ASSERT_TRUE(DrawIcon(dc_, 0, 0, LoadIcon(0, IDI_EXCLAMATION)));
  EXPECT_EQ(Pixel(16, 27), 0xFFFF00u);  // the triangle's body, below the mark
  EXPECT_EQ(DrawIcon(dc_, 0, 0, 0x1234), FALSE);
}

}  // namespace
