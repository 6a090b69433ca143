// Stock objects, brushes, FillRect and FrameRect, device-context state and the object counts.
#include <gtest/gtest.h>

#include "platform/diagnostics.h"
#include "platform/gdi.h"
#include "platform/screen/screen.h"
#include "tests/gdi/gdi_fixture.h"

namespace {

// Checks brush fills, frames, object lifetimes, selection and the state of a new device context by
// drawing through dc_ and reading the frame back. Pixels are compared with kBackground, so
// ChangedPixels also catches drawing that strays outside the expected area. Handles and attributes
// are tested by what the calls return: a selection or a setter hands back the value it replaced,
// which lets one line check the old state while setting the new one.
class gdi_objects : public GdiFrameTest {};

TEST_F(gdi_objects, StockBrushesFillWithTheirColoursAndTheNullBrushWithNothing) {
  const struct {
    INT stock;
    std::uint32_t pixel;
  } brushes[] = {{WHITE_BRUSH, 0xFFFFFF},
                 {LTGRAY_BRUSH, 0xC0C0C0},
                 {GRAY_BRUSH, 0x808080},
                 {DKGRAY_BRUSH, 0x404040},
                 {BLACK_BRUSH, 0x000000}};
  for (const auto& b : brushes) {
    SCOPED_TRACE(b.stock);
    // Covers columns 2 to 5 and rows 3 to 4, so (5, 4) is the last pixel inside. The frame is not
    // cleared between brushes, as each fill overwrites the same eight pixels.
    const RECT rect{2, 3, 6, 5};
    EXPECT_NE(FillRect(dc_, &rect, GetStockObject(b.stock)), 0);
    EXPECT_EQ(Pixel(2, 3), b.pixel);
    EXPECT_EQ(Pixel(5, 4), b.pixel);
    EXPECT_EQ(Pixel(6, 4), kBackground);  // right and bottom edges are outside
    EXPECT_EQ(Pixel(5, 5), kBackground);
  }
  // The last brush of the loop left eight black pixels, which would spoil the count of zero below.
  ClearFrame();
  const RECT all{0, 0, kWidth, kHeight};
  EXPECT_EQ(FillRect(dc_, &all, GetStockObject(NULL_BRUSH)), 0);
  EXPECT_EQ(FillRect(dc_, &all, GetStockObject(BLACK_PEN)), 0);  // a pen is no brush
  EXPECT_EQ(ChangedPixels(), 0);
}

TEST_F(gdi_objects, FillRectIsClippedToTheVisibleRegionAndReportsWhatChanged) {
  // The visible rectangles are in screen pixels, while the fill below is relative to the origin:
  // -5 to 100 becomes 0 to 105 on the screen and so spans both rectangles.
  Retarget(POINT{5, 5}, {RECT{5, 5, 15, 10}, RECT{20, 5, 25, 10}});
  // Empties the recorder, whose rectangle outlives a test; an earlier area would otherwise be
  // merged into the one checked below.
  TakeScreenDirty();
  const RECT client{-5, -5, 100, 100};
  FillRect(dc_, &client, GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(ChangedPixels(), 10 * 5 + 5 * 5);
  EXPECT_EQ(Pixel(5, 5), 0u);
  EXPECT_EQ(Pixel(17, 7), kBackground);
  // The recorder keeps one bounding rectangle, so columns 5 to 15 and 20 to 25 come back as 5 to
  // 25, with the untouched gap included.
  const std::optional<RECT> dirty = TakeScreenDirty();
  ASSERT_TRUE(dirty.has_value());
  EXPECT_EQ(dirty->left, 5);
  EXPECT_EQ(dirty->top, 5);
  EXPECT_EQ(dirty->right, 25);
  EXPECT_EQ(dirty->bottom, 10);
}

TEST_F(gdi_objects, FrameRectDrawsAOnePixelBorder) {
  const HBRUSH brush = CreateSolidBrush(RGB(0x11, 0x22, 0x33));
  const RECT rect{1, 1, 5, 4};
  EXPECT_NE(FrameRect(dc_, &rect, brush), 0);
  // The rectangle is 4 wide and 3 high: two full rows of 4, and one pixel at each end of the
  // middle row.
  EXPECT_EQ(ChangedPixels(), 4 + 4 + 1 + 1);
  EXPECT_EQ(Pixel(1, 1), 0x112233u);
  EXPECT_EQ(Pixel(4, 3), 0x112233u);
  EXPECT_EQ(Pixel(2, 2), kBackground);
  EXPECT_EQ(DeleteObject(brush), TRUE);
}

TEST_F(gdi_objects, CreatedObjectsAreCountedUntilDeletedAndStockOnesNever) {
  // Counts are compared with these starting values, since objects such as the fixture's own device
  // context may already be alive.
  const int dcs = LiveObjects(ObjectKind::DeviceContext);
  const int brushes = LiveObjects(ObjectKind::Brush);
  const int fonts = LiveObjects(ObjectKind::Font);
  const int palettes = LiveObjects(ObjectKind::Palette);

  DrawTarget target;
  target.surface = &surface_;
  const HDC extra = CreateDeviceContext(target);
  const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  const HFONT font = CreatePointFont("Helv", 8, FALSE);
  LOGPALETTE head{0x300, 1, {{1, 2, 3, 0}}};
  const HPALETTE palette = CreatePalette(&head);
  // Fetched before the counts are read, so a stock brush or font that was counted would show as
  // one too many.
  GetStockObject(GRAY_BRUSH);
  GetStockObject(SYSTEM_FONT);
  EXPECT_EQ(LiveObjects(ObjectKind::DeviceContext), dcs + 1);
  EXPECT_EQ(LiveObjects(ObjectKind::Brush), brushes + 1);
  EXPECT_EQ(LiveObjects(ObjectKind::Font), fonts + 1);
  EXPECT_EQ(LiveObjects(ObjectKind::Palette), palettes + 1);

  EXPECT_EQ(DeleteObject(GetStockObject(BLACK_BRUSH)), TRUE);  // harmless, and it stays
  const RECT rect{0, 0, 1, 1};
  EXPECT_NE(FillRect(dc_, &rect, GetStockObject(BLACK_BRUSH)), 0);

  DestroyDeviceContext(extra);
  EXPECT_EQ(DeleteObject(brush), TRUE);
  EXPECT_EQ(DeleteObject(font), TRUE);
  EXPECT_EQ(DeleteObject(palette), TRUE);
  EXPECT_EQ(DeleteObject(palette), FALSE);  // already gone
  EXPECT_EQ(DeviceContextTarget(extra), nullptr);
  EXPECT_EQ(LiveObjects(ObjectKind::DeviceContext), dcs);
  EXPECT_EQ(LiveObjects(ObjectKind::Brush), brushes);
  EXPECT_EQ(LiveObjects(ObjectKind::Font), fonts);
  EXPECT_EQ(LiveObjects(ObjectKind::Palette), palettes);
}

TEST_F(gdi_objects, SelectedObjectsCannotBeDeletedUntilDeselected) {
  const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  const HGDIOBJ previous = SelectObject(dc_, brush);
  EXPECT_EQ(previous, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(DeleteObject(brush), FALSE);
  // Getting the brush back shows that the refused deletion left it selected.
  EXPECT_EQ(SelectObject(dc_, previous), brush);
  EXPECT_EQ(DeleteObject(brush), TRUE);
}

TEST_F(gdi_objects, FreshDeviceContextHasThePlatformDefaults) {
  EXPECT_EQ(GetStretchBltMode(dc_), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(dc_, COLORONCOLOR), BLACKONWHITE);
  EXPECT_EQ(GetStretchBltMode(dc_), COLORONCOLOR);
  // The failure result is 0, not the mode in force, so the next line has to read the mode
  // separately.
  EXPECT_EQ(SetStretchBltMode(dc_, 9), 0);  // no such mode: unchanged
  EXPECT_EQ(GetStretchBltMode(dc_), COLORONCOLOR);
  EXPECT_EQ(SetTextColor(dc_, RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(SetBkColor(dc_, RGB(4, 5, 6)), RGB(255, 255, 255));
  EXPECT_EQ(SetBkMode(dc_, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SelectObject(dc_, GetStockObject(SYSTEM_FONT)), GetStockObject(SYSTEM_FONT));
}

}  // namespace
