// Descriptions that claim more than their memory holds: drawing reads only what is there.
// (Run these under -fsanitize=address as well: an overread shows there even when the pixels
// happen to look right.)
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi.h"
#include "tests/gdi/gdi_fixture.h"

namespace {

class gdi_dib_bounds : public GdiFrameTest {};

TEST_F(gdi_dib_bounds, RowsPastTheEndOfTheBlockAreNotDrawn) {
  // An 8 x 8 24-bit picture whose block ends half-way through its second row.
  std::vector<std::uint8_t> bytes = InfoHeader(8, 8, 24);
  for (int i = 0; i < 8 + 4; ++i) AppendBytes(bytes, {0x00, 0x00, 0xFF});  // red
  const GlobalBytes dib(bytes);
  EXPECT_EQ(
      SetDIBitsToDevice(dc_, 0, 0, 8, 8, 0, 0, 0, 8, dib.data() + 40, dib.info(), DIB_RGB_COLORS),
      8);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(Pixel(x, 7), 0xFF0000u) << x;                        // the bottom row
    EXPECT_EQ(Pixel(x, 6), x < 4 ? 0xFF0000u : kBackground) << x;  // half of the next
  }
  EXPECT_EQ(ChangedPixels(), 12);
}

TEST_F(gdi_dib_bounds, ColourTableIsReadOnlyAsFarAsTheDescriptionsBlock) {
  // A header that implies 256 colours in a block holding 10; the rows are in a block of their own.
  std::vector<std::uint8_t> description = InfoHeader(2, 1, 8);
  for (int i = 0; i < 10; ++i) AppendTable(description, {IndexColour(i)});
  const GlobalBytes info(description);
  const GlobalBytes bits({3, 12, 0, 0});
  EXPECT_EQ(
      StretchDIBits(dc_, 0, 0, 2, 1, 0, 0, 2, 1, bits.data(), info.info(), DIB_RGB_COLORS, SRCCOPY),
      1);
  EXPECT_EQ(Pixel(0, 0), IndexColour(3));
  EXPECT_EQ(Pixel(1, 0), 0u);  // no entry 12: black
}

TEST_F(gdi_dib_bounds, BitsOutsideAnyGlobalBlockAreNotDrawn) {
  const GlobalBytes info(InfoHeader(2, 1, 24));
  const std::vector<std::uint8_t> bits(8, 0xFF);
  EXPECT_EQ(
      StretchDIBits(dc_, 0, 0, 2, 1, 0, 0, 2, 1, bits.data(), info.info(), DIB_RGB_COLORS, SRCCOPY),
      0);
  EXPECT_EQ(ChangedPixels(), 0);
}

TEST_F(gdi_dib_bounds, ADescriptionOfTheCallersOwnIsTrustedOnlyUpToTheLargestHeaderKind) {
  const GlobalBytes bits({0x00, 0xFF, 0x00, 0x00});  // one green pixel
  std::vector<std::uint8_t> own = InfoHeader(1, 1, 24);
  EXPECT_EQ(StretchDIBits(dc_, 0, 0, 1, 1, 0, 0, 1, 1, bits.data(),
                          reinterpret_cast<const BITMAPINFO*>(own.data()), DIB_RGB_COLORS, SRCCOPY),
            1);
  EXPECT_EQ(Pixel(0, 0), 0x00FF00u);
  own[0] = 125;  // a header size no header kind has
  EXPECT_EQ(StretchDIBits(dc_, 1, 0, 1, 1, 0, 0, 1, 1, bits.data(),
                          reinterpret_cast<const BITMAPINFO*>(own.data()), DIB_RGB_COLORS, SRCCOPY),
            0);
  EXPECT_EQ(Pixel(1, 0), kBackground);
}

TEST_F(gdi_dib_bounds, RunLengthDataEndingInsideAnAbsoluteRunOrADeltaStopsThere) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> runs;
    int drawn;
  };
  const Case cases[] = {
      {"absolute run of 200 with 3 indices left", {0, 200, 1, 2, 3}, 3},
      {"delta without its offsets", {2, 1, 0, 2}, 2},
      {"a lone byte", {2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearFrame();
    std::vector<std::uint8_t> bytes = InfoHeader(20, 2, 8, BI_RLE8);
    for (int i = 0; i < 256; ++i) AppendTable(bytes, {IndexColour(i)});
    const std::size_t offset = bytes.size();
    bytes.insert(bytes.end(), c.runs.begin(), c.runs.end());
    const GlobalBytes dib(bytes);
    StretchDIBits(dc_, 0, 0, 20, 2, 0, 0, 20, 2, dib.data() + offset, dib.info(), DIB_RGB_COLORS,
                  SRCCOPY);
    EXPECT_EQ(ChangedPixels(), c.drawn);
  }
}

TEST_F(gdi_dib_bounds, HugeClaimedSizesDrawOnlyWhatTheBlockHolds) {
  // 2^31 - 1 pixels square: neither the rows nor the decoded runs may be taken at their word.
  for (const DWORD compression : {BI_RGB, BI_RLE8}) {
    SCOPED_TRACE(compression);
    ClearFrame();
    std::vector<std::uint8_t> bytes = InfoHeader(0x7FFFFFFF, 0x7FFFFFFF, 8, compression);
    for (int i = 0; i < 256; ++i) AppendTable(bytes, {IndexColour(i)});
    const std::size_t offset = bytes.size();
    AppendBytes(bytes, {4, 7, 0, 1});  // four of index 7 as runs; 4, 7, 0, 1 as indices
    const GlobalBytes dib(bytes);
    EXPECT_EQ(StretchDIBits(dc_, 0, 0, 40, 30, 0, 0, 40, 30, dib.data() + offset, dib.info(),
                            DIB_RGB_COLORS, SRCCOPY),
              30);
    EXPECT_EQ(SetDIBitsToDevice(dc_, 0, 0, 40, 30, 0, 0, 0, 30, dib.data() + offset, dib.info(),
                                DIB_RGB_COLORS),
              30);
    // The source origin is the bottom-left corner: scan line 0 lands on the last screen row, and
    // only its first four pixels exist.
    EXPECT_EQ(ChangedPixels(), 4);
    const int expected[2][4] = {{4, 7, 0, 1}, {7, 7, 7, 7}};
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(Pixel(x, 29), IndexColour(expected[compression == BI_RLE8][x])) << x;
    }
  }
}

TEST_F(gdi_dib_bounds, PaletteCountPastTheBlockGivesTheEntriesThatAreThere) {
  std::vector<std::uint8_t> bytes;
  Append16(bytes, 0x300);
  Append16(bytes, 300);  // claims 300 entries
  for (int i = 0; i < 5; ++i) AppendBytes(bytes, {1, 2, 3, 0});
  const GlobalBytes block(bytes);
  const HPALETTE palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(block.data()));
  ASSERT_NE(palette, 0);
  EXPECT_EQ(SelectPalette(dc_, palette, FALSE), 0);
  EXPECT_EQ(RealizePalette(dc_), 5);
  EXPECT_EQ(DeleteObject(palette), FALSE);  // still selected
  DestroyDeviceContext(dc_);
  dc_ = 0;
  EXPECT_EQ(DeleteObject(palette), TRUE);
}

}  // namespace
