// Run-length encoded bitmaps: runs, absolute runs with their padding, end of line, delta and end
// of bitmap, for both the 8-bit and the 4-bit encoding.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi.h"
#include "tests/gdi/gdi_fixture.h"

namespace {

class gdi_dib_run_length : public GdiFrameTest {
 protected:
  // Draws the encoded picture 1:1 at (2, 3) and checks it against `expected`: rows from the
  // bottom, as the runs go, -1 where the runs leave the pixel alone.
  void DrawAndCheck(const std::vector<std::uint8_t>& header, const std::vector<std::uint8_t>& runs,
                    const std::vector<std::vector<int>>& expected) {
    std::vector<std::uint8_t> bytes = header;
    for (int i = 0; i < 256; ++i) AppendTable(bytes, {IndexColour(i)});
    const std::size_t offset = bytes.size();
    bytes.insert(bytes.end(), runs.begin(), runs.end());
    const GlobalBytes dib(bytes);
    const int height = static_cast<int>(expected.size());
    const int width = static_cast<int>(expected[0].size());
    EXPECT_EQ(SetDIBitsToDevice(dc_, 2, 3, static_cast<INT>(width), static_cast<INT>(height), 0, 0,
                                0, static_cast<UINT>(height), dib.data() + offset, dib.info(),
                                DIB_RGB_COLORS),
              height);
    for (int r = 0; r < height; ++r) {
      for (int x = 0; x < width; ++x) {
        const int index = expected[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
        EXPECT_EQ(Pixel(2 + x, 3 + height - 1 - r), index < 0 ? kBackground : IndexColour(index))
            << "row " << r << " (from the bottom), column " << x;
      }
    }
    // Nothing outside the picture.
    int inside = 0;
    for (const auto& row : expected) {
      for (int index : row) inside += index >= 0 ? 1 : 0;
    }
    EXPECT_EQ(ChangedPixels(), inside);
  }
};

TEST_F(gdi_dib_run_length, EightBitRunsAbsoluteRunsDeltaAndEnds) {
  const std::vector<std::uint8_t> runs = {
      3, 1,                // three of index 1
      0, 3,  2, 3, 4, 0,   // absolute 2 3 4, padded to an even length
      0, 0,                // end of line
      2, 5,                // two of index 5
      0, 2,  2, 1,         // delta: two right, one up
      2, 6,                // two of index 6
      0, 0,                // end of line
      0, 4,  7, 8, 9, 10,  // absolute 7 8 9 10, no padding needed
      4, 11,               // four of index 11: the last two fall past the width
      0, 1,                // end of bitmap
      6, 12,               // after the end: never drawn
  };
  DrawAndCheck(
      InfoHeader(6, 4, 8, BI_RLE8), runs,
      {{1, 1, 1, 2, 3, 4}, {5, 5, -1, -1, -1, -1}, {-1, -1, -1, -1, 6, 6}, {7, 8, 9, 10, 11, 11}});
}

TEST_F(gdi_dib_run_length, FourBitRunsAlternateTheirTwoIndices) {
  const std::vector<std::uint8_t> runs = {
      5, 0x12,                       // 1 2 1 2 1
      0, 3,    0x34, 0x50,           // absolute 3 4 5: only the 3 is inside the width
      0, 0,                          // end of line
      0, 5,    0x67, 0x89, 0xA0, 0,  // absolute 6 7 8 9 10, padded
      0, 0,    0,    2,    3,    0,  // delta: three right
      2, 0xBC,                       // 11 12, and the data simply ends
  };
  DrawAndCheck(InfoHeader(6, 3, 4, BI_RLE4), runs,
               {{1, 2, 1, 2, 1, 3}, {6, 7, 8, 9, 10, -1}, {-1, -1, -1, 11, 12, -1}});
}

TEST_F(gdi_dib_run_length, StretchedRunLengthPictureSamplesLikeAnUncompressedOne) {
  // Two rows of three: bottom 1 2 3, top 4 5 6; enlarged to 6 x 4.
  std::vector<std::uint8_t> bytes = InfoHeader(3, 2, 8, BI_RLE8);
  for (int i = 0; i < 256; ++i) AppendTable(bytes, {IndexColour(i)});
  const std::size_t offset = bytes.size();
  AppendBytes(bytes, {0, 3, 1, 2, 3, 0, 0, 0, 0, 3, 4, 5, 6, 0, 0, 1});
  const GlobalBytes dib(bytes);
  EXPECT_EQ(StretchDIBits(dc_, 0, 0, 6, 4, 0, 0, 3, 2, dib.data() + offset, dib.info(),
                          DIB_RGB_COLORS, SRCCOPY),
            2);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(Pixel(x, y), IndexColour((y < 2 ? 4 : 1) + x / 2)) << x << "," << y;
    }
  }
  // Shrunk to one row of three, each pixel is the mean of its column.
  ClearFrame();
  EXPECT_EQ(StretchDIBits(dc_, 0, 10, 3, 1, 0, 0, 3, 2, dib.data() + offset, dib.info(),
                          DIB_RGB_COLORS, SRCCOPY),
            2);
  for (int x = 0; x < 3; ++x) {
    const std::uint32_t bottom = IndexColour(1 + x), top = IndexColour(4 + x);
    std::uint32_t mean = 0;
    for (const int shift : {0, 8, 16})
      mean |= (((bottom >> shift & 0xFFu) + (top >> shift & 0xFFu) + 1) / 2) << shift;
    EXPECT_EQ(Pixel(x, 10), mean) << x;
  }
}

}  // namespace
