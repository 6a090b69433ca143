// Uncompressed bitmaps: every bit depth and header kind, colour tables, row order and padding,
// placement, clipping and stretching.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/gdi.h"
#include "tests/gdi/gdi_fixture.h"

namespace {

// Builds small bitmaps byte by byte, draws them with SetDIBitsToDevice and StretchDIBits, and
// compares the frame's pixels with expected 0xRRGGBB colours. The depth cases store one 3 x 2
// picture in many formats. The placement tests mostly draw a picture whose pixels are all
// different palette indices, so a screen pixel tells which source pixel it came from.
// ChangedPixels() then shows that nothing else was touched, which is why cases sharing a frame
// clear it before they draw.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
constexpr std::uint32_t kYellow = 0xFFFF00, kCyan = 0x00FFFF, kMagenta = 0xFF00FF;
// kUnused fills table entry 0, which the 4-bit and 8-bit rows never index; seeing it on the screen
// means a lookup was off by one.
constexpr std::uint32_t kUnused = 0x102030, kBlack = 0x000000;

// A 3 x 2 picture: its description, then its rows as stored.
struct DepthCase {
  std::string name;
  std::vector<std::uint8_t> description;  // header and colour table
  // Rows are padded to four bytes and stored bottom row first, except in the case with a negative
  // height.
  std::vector<std::uint8_t> rows;
  // The colours expected on the screen from left to right, whatever order the rows are stored in.
  std::array<std::uint32_t, 3> top;
  std::array<std::uint32_t, 3> bottom;
};

std::vector<std::uint8_t> Join(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Also writes bit-field masks: a colour entry 0xRRGGBB is stored low byte first with a zero fourth
// byte, which is the layout of a 32-bit mask.
std::vector<std::uint8_t> WithTable(std::vector<std::uint8_t> header,
                                    std::initializer_list<std::uint32_t> colours, bool core) {
  AppendTable(header, colours, core);
  return header;
}

// The pictures differ in storage but mostly show the same six colours. The fourth byte of a 32-bit
// pixel is 0x77 in the rows, to show that it has no effect. In the 5-5-5 case a channel of 16 is
// expected as 0x84, since 16 * 255 / 31 is 131.6, rounded to 132.
std::vector<DepthCase> DepthCases() {
  // Entries 1 to 3 are the top row's colours and 4 to 6 the bottom row's, so the stored indices
  // can be read off directly.
  const auto seven = {kUnused, kRed, kGreen, kBlue, kYellow, kCyan, kMagenta};
  // Without a colour count a 4-bit header implies 16 entries, so the seven are followed by nine
  // black ones. A shorter table would run on into the rows.
  auto sixteen = [&](std::vector<std::uint8_t> header, bool core) {
    AppendTable(header, seven, core);
    AppendTable(header, {0, 0, 0, 0, 0, 0, 0, 0, 0}, core);
    return header;
  };
  auto full_table = [&](std::vector<std::uint8_t> header) {
    AppendTable(header, seven);
    for (int i = 7; i < 256; ++i) AppendTable(header, {0});
    return header;
  };
  // The leftmost pixel is the highest bit: 0x60 is 0110 0000, giving 0 1 1 for the bottom row, and
  // 0xA0 is 1010 0000, giving 1 0 1 for the top.
  const std::vector<std::uint8_t> rows1 = {0x60, 0, 0, 0, 0xA0, 0, 0, 0};  // 0 1 1 / 1 0 1
  // The high half of a byte is the left pixel, so 0x45 0x60 holds the indices 4, 5, 6 and then
  // padding.
  const std::vector<std::uint8_t> rows4 = {0x45, 0x60, 0, 0, 0x12, 0x30, 0, 0};
  const std::vector<std::uint8_t> rows8 = {4, 5, 6, 0, 1, 2, 3, 0};
  const std::array<std::uint32_t, 3> top = {kRed, kGreen, kBlue};
  const std::array<std::uint32_t, 3> bottom = {kYellow, kCyan, kMagenta};
  return {
      {"info 1 bit",
       WithTable(InfoHeader(3, 2, 1), {kRed, kBlue}, false),
       rows1,
       {kBlue, kRed, kBlue},
       {kRed, kBlue, kBlue}},
      {"core 1 bit",
       WithTable(CoreHeader(3, 2, 1), {kRed, kBlue}, true),
       rows1,
       {kBlue, kRed, kBlue},
       {kRed, kBlue, kBlue}},
      {"16-byte info header: no colour count read",
       WithTable(InfoHeader(3, 2, 1, BI_RGB, 0, 16), {kRed, kBlue}, false),
       rows1,
       {kBlue, kRed, kBlue},
       {kRed, kBlue, kBlue}},
      {"32-byte info header: the field where the colour count would be is not read",
       [&] {
         // The table starts at byte 32, just where a 40-byte header has its colour count. Entry 0
         // is therefore 3: taken for a count, it would leave entries 0 to 2, and the indices 3 to
         // 6 would come out black.
         auto h = InfoHeader(3, 2, 8, BI_RGB, 0, 32);
         AppendTable(h, {0x000003, kRed, kGreen, kBlue, kYellow, kCyan, kMagenta});
         for (int i = 7; i < 256; ++i) AppendTable(h, {0});
         return h;
       }(),
       rows8, top, bottom},
      {"info 4 bit", sixteen(InfoHeader(3, 2, 4), false), rows4, top, bottom},
      {"core 4 bit", sixteen(CoreHeader(3, 2, 4), true), rows4, top, bottom},
      {"info 8 bit", full_table(InfoHeader(3, 2, 8)), rows8, top, bottom},
      {"info 8 bit, 7 colours used", WithTable(InfoHeader(3, 2, 8, BI_RGB, 7), seven, false), rows8,
       top, bottom},
      {"info 8 bit, 4 colours used: indices past the table are black",
       WithTable(InfoHeader(3, 2, 8, BI_RGB, 4), {kUnused, kRed, kGreen, kBlue}, false),
       rows8,
       top,
       {kBlack, kBlack, kBlack}},
      {"info 8 bit top-down",
       full_table(InfoHeader(3, -2, 8)),
       {1, 2, 3, 0, 4, 5, 6, 0},
       top,
       bottom},
      {"core 8 bit",
       [&] {
         // A core header has no field for a colour count, so all 256 entries have to be there.
         auto h = CoreHeader(3, 2, 8);
         AppendTable(h, seven, true);
         for (int i = 7; i < 256; ++i) AppendTable(h, {0}, true);
         return h;
       }(),
       rows8, top, bottom},
      {"info 24 bit",
       InfoHeader(3, 2, 24),
       {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0, 0, 0,   // yellow cyan magenta
        0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0, 0, 0},  // red green blue
       top,
       bottom},
      {"core 24 bit",
       CoreHeader(3, 2, 24),
       {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0, 0, 0,
        0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0, 0, 0},
       top,
       bottom},
      {"info 16 bit (5-5-5)",
       InfoHeader(3, 2, 16),
       {0x10, 0x42, 0xFF, 0x7F, 0x00, 0x00, 0, 0,   // grey 16/16/16, white, black
        0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0},  // red green blue
       top,
       {0x848484, 0xFFFFFF, kBlack}},
      {"info 32 bit",
       InfoHeader(3, 2, 32),
       {0x00, 0xFF, 0xFF, 0x77, 0xFF, 0xFF, 0x00, 0x77, 0xFF, 0x00, 0xFF, 0x77,
        0x00, 0x00, 0xFF, 0x77, 0x00, 0xFF, 0x00, 0x77, 0xFF, 0x00, 0x00, 0x77},
       top,
       bottom},
      // Bit-field masks: behind a 40-byte header, or inside a larger one (with an alpha mask,
      // which is ignored, as for the pictures with alpha that image tools write).
      {"info 16 bit, 5-6-5 masks behind the header",
       WithTable(InfoHeader(3, 2, 16, BI_BITFIELDS), {0xF800, 0x07E0, 0x001F}, false),
       {0xE0, 0xFF, 0xFF, 0x07, 0x1F, 0xF8, 0, 0,   // yellow cyan magenta
        0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0},  // red green blue
       top,
       bottom},
      {"info 16 bit, 5-5-5 masks behind the header",
       WithTable(InfoHeader(3, 2, 16, BI_BITFIELDS), {0x7C00, 0x03E0, 0x001F}, false),
       {0xE0, 0x7F, 0xFF, 0x03, 0x1F, 0x7C, 0, 0, 0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0},
       top,
       bottom},
      {"info 32 bit, red in the low byte, masks behind the header",
       WithTable(InfoHeader(3, 2, 32, BI_BITFIELDS), {0x0000FF, 0x00FF00, 0xFF0000}, false),
       {0xFF, 0xFF, 0x00, 0x77, 0x00, 0xFF, 0xFF, 0x77, 0xFF, 0x00, 0xFF, 0x77,
        0xFF, 0x00, 0x00, 0x77, 0x00, 0xFF, 0x00, 0x77, 0x00, 0x00, 0xFF, 0x77},
       top,
       bottom},
      {"124-byte header, 32 bit, masks and alpha mask in the header",
       [] {
         // In this header the masks for red, green, blue and alpha lie inside, from byte 40 on,
         // and not behind it.
         auto h = InfoHeader(3, 2, 32, BI_BITFIELDS, 0, 124);
         const std::uint32_t masks[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
         for (std::size_t m = 0; m < 4; ++m) {
           for (std::size_t b = 0; b < 4; ++b) {
             // Writes the masks low byte first. For green, m = 1 and b = 1 give h[45] = 0x0000FF00
             // >> 8 = 0xFF.
             h[40 + 4 * m + b] = static_cast<std::uint8_t>(masks[m] >> (8 * b));
           }
         }
         return h;
       }(),
       {0x00, 0xFF, 0xFF, 0x77, 0xFF, 0xFF, 0x00, 0x77, 0xFF, 0x00, 0xFF, 0x77,
        0x00, 0x00, 0xFF, 0x77, 0x00, 0xFF, 0x00, 0x77, 0xFF, 0x00, 0x00, 0x77},
       top,
       bottom},
  };
}

class gdi_dib_depths : public GdiFrameTest {};

TEST_F(gdi_dib_depths, EachDepthAndHeaderKindDrawsItsColoursAtBothCalls) {
  for (const DepthCase& c : DepthCases()) {
    SCOPED_TRACE(c.name);
    ClearFrame();
    // Description and rows share one block, so the rows begin exactly description.size() bytes in.
    const GlobalBytes dib(Join(c.description, c.rows));
    const std::uint8_t* bits = dib.data() + c.description.size();
    // The same picture goes to x = 5 through one call and to x = 20 through the other, so one loop
    // can check both.
    EXPECT_EQ(SetDIBitsToDevice(dc_, 5, 7, 3, 2, 0, 0, 0, 2, bits, dib.info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(
        StretchDIBits(dc_, 20, 7, 3, 2, 0, 0, 3, 2, bits, dib.info(), DIB_RGB_COLORS, SRCCOPY), 2);
    for (int left : {5, 20}) {
      for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(Pixel(left + x, 7), c.top[static_cast<std::size_t>(x)]) << "x " << left + x;
        EXPECT_EQ(Pixel(left + x, 8), c.bottom[static_cast<std::size_t>(x)]) << "x " << left + x;
      }
    }
    // Two pictures of six pixels; black ones count as well, because they differ from the
    // background.
    EXPECT_EQ(ChangedPixels(), 12);
  }
}

// Index 10 * row + column (rows from the top): every pixel of a picture up to 10 x 25 distinct.
int Grid(int x, int y) { return 10 * y + x; }

class gdi_dib_placement : public GdiFrameTest {
 protected:
  // Draws `width` x `height` of Grid with StretchDIBits onto the destination rectangle.
  INT Stretch(int width, int height, INT dx, INT dy, INT dw, INT dh, INT sx, INT sy, INT sw, INT sh,
              bool top_down = false) {
    // IndexedDib reports through offset where the rows start, so it has to run before offset is
    // added to the data pointer.
    std::size_t offset = 0;
    const GlobalBytes dib(IndexedDib(width, height, Grid, offset, top_down));
    return StretchDIBits(dc_, dx, dy, dw, dh, sx, sy, sw, sh, dib.data() + offset, dib.info(),
                         DIB_RGB_COLORS, SRCCOPY);
  }
  // The Grid cell that screen pixel (x, y) shows, or -1 when it shows none.
  int Shown(int x, int y) const {
    // Works because the 256 index colours are distinct and the background is none of them;
    // otherwise a bare pixel could pass for a cell.
    for (int i = 0; i < 256; ++i) {
      if (Pixel(x, y) == IndexColour(i)) return i;
    }
    return -1;
  }
};

TEST_F(gdi_dib_placement, StretchingSamplesTheSourcePixelUnderEachDestinationCentre) {
  struct Case {
    const char* name;
    int width, height;
    INT dw, dh;
    std::vector<int> columns;  // the source column of each destination column
    std::vector<int> rows;     // the source row (from the top) of each destination row
  };
  // The source column is the one under the destination pixel's centre. From 3 to 5 columns the
  // centres fall at (i + 0.5) * 3 / 5 = 0.3, 0.9, 1.5, 2.1 and 2.7, which rounds down to 0, 0, 1,
  // 2, 2.
  const Case cases[] = {
      {"enlarged 2 x 2 to 4 x 6", 2, 2, 4, 6, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 1}},
      {"3 to 5 columns", 3, 1, 5, 1, {0, 0, 1, 2, 2}, {0}},
      {"mirrored by a negative destination width", 3, 1, -3, 1, {2, 1, 0}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearFrame();
    // The mirrored case starts at 1 + 3 = 4 and covers columns 3, 2 and 1, the same pixels as an
    // unmirrored one, so the checks below need no special case.
    const INT dx = c.dw < 0 ? 3 : 0;  // a negative width draws leftward from dx
    EXPECT_GT(Stretch(c.width, c.height, static_cast<INT>(1 + dx), 2, c.dw, c.dh, 0, 0,
                      static_cast<INT>(c.width), static_cast<INT>(c.height)),
              0);
    for (std::size_t j = 0; j < c.rows.size(); ++j) {
      for (std::size_t i = 0; i < c.columns.size(); ++i) {
        EXPECT_EQ(Shown(static_cast<int>(1 + i), static_cast<int>(2 + j)),
                  Grid(c.columns[i], c.rows[j]))
            << "destination column " << i << ", row " << j;
      }
    }
    EXPECT_EQ(ChangedPixels(), static_cast<int>(c.columns.size() * c.rows.size()));
  }
}

// The mean of the colours of `indices`, channel by channel, rounded half up.
std::uint32_t MeanColour(const std::vector<int>& indices) {
  std::uint32_t mean = 0;
  for (const int shift : {0, 8, 16}) {
    std::uint32_t sum = 0;
    // The shift binds tighter than the mask, so this picks out one channel. Channels are summed
    // apart so that none carries into its neighbour.
    for (const int i : indices) sum += IndexColour(i) >> shift & 0xFFu;
    const auto count = static_cast<std::uint32_t>(indices.size());
    // Adding half the count before dividing rounds to nearest: 10 and 13 give (23 + 1) / 2 = 12.
    // An empty list would divide by zero, so callers pass at least one index.
    mean |= (sum + count / 2) / count << shift;
  }
  return mean;
}

TEST_F(gdi_dib_placement, ShrinkingShowsTheMeanOfEachDestinationPixelsShareOfTheSource) {
  struct Case {
    const char* name;
    int width, height;
    INT dw, dh;
    std::vector<std::vector<int>> columns;  // the source columns of each destination column
    std::vector<std::vector<int>> rows;     // the source rows (from the top) of each row
  };
  // Source pixels are shared out whole, with the bounds at i * source / destination rounded down:
  // 5 rows to 2 split at 5 / 2 = 2, giving rows 0 and 1, then 2 to 4. The last case shows that the
  // axes are treated separately, one averaged while the other repeats its pixels.
  const Case cases[] = {
      {"halved 4 x 4 to 2 x 2", 4, 4, 2, 2, {{0, 1}, {2, 3}}, {{0, 1}, {2, 3}}},
      {"3 to 2 columns", 3, 1, 2, 1, {{0}, {1, 2}}, {{0}}},
      {"mirrored, 4 to 2 columns", 4, 1, -2, 1, {{2, 3}, {0, 1}}, {{0}}},
      {"5 to 2 rows while 2 columns become 4", 2, 5, 4, 2, {{0}, {0}, {1}, {1}},
       {{0, 1}, {2, 3, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearFrame();
    const INT dx = c.dw < 0 ? 2 : 0;
    EXPECT_GT(Stretch(c.width, c.height, static_cast<INT>(1 + dx), 2, c.dw, c.dh, 0, 0,
                      static_cast<INT>(c.width), static_cast<INT>(c.height)),
              0);
    for (std::size_t j = 0; j < c.rows.size(); ++j) {
      for (std::size_t i = 0; i < c.columns.size(); ++i) {
        // The share is the product of both lists. In the last case destination column 0, row 1
        // averages column 0 of rows 2, 3 and 4, which are the indices 20, 30 and 40.
        std::vector<int> share;
        for (const int row : c.rows[j]) {
          for (const int column : c.columns[i]) share.push_back(Grid(column, row));
        }
        EXPECT_EQ(Pixel(static_cast<int>(1 + i), static_cast<int>(2 + j)), MeanColour(share))
            << "destination column " << i << ", row " << j;
      }
    }
    EXPECT_EQ(ChangedPixels(), static_cast<int>(c.columns.size() * c.rows.size()));
  }
}

TEST_F(gdi_dib_placement, SourceOriginIsTheBottomLeftCornerOfABottomUpBitmapOnly) {
  // Both calls ask for the 2 x 2 part at source origin (0, 0). Bottom-up, that part is rows 2 and
  // 3 counted from the top, so the first pixel is index 20; top-down, it is rows 0 and 1, and the
  // first pixel is index 0.
  Stretch(4, 4, 0, 0, 2, 2, 0, 0, 2, 2);
  EXPECT_EQ(Shown(0, 0), Grid(0, 2));  // the lower-left quarter
  EXPECT_EQ(Shown(1, 1), Grid(1, 3));
  ClearFrame();
  Stretch(4, 4, 0, 0, 2, 2, 0, 0, 2, 2, /*top_down=*/true);
  EXPECT_EQ(Shown(0, 0), Grid(0, 0));  // the upper-left quarter
  EXPECT_EQ(Shown(1, 1), Grid(1, 1));
}

TEST_F(gdi_dib_placement, SetDIBitsToDeviceDrawsOnlyTheSuppliedScanLines) {
  // Bits of scan lines 1 and 2 of a 4 x 4 picture (scan 0 is the bottom row).
  std::size_t offset = 0;
  std::vector<std::uint8_t> whole = IndexedDib(4, 4, Grid, offset);
  std::vector<std::uint8_t> band(whole.begin(), whole.begin() + static_cast<long>(offset));
  band.insert(band.end(), whole.begin() + static_cast<long>(offset + 4),
              whole.begin() + static_cast<long>(offset + 12));
  const GlobalBytes dib(band);
  // The first scan line is 1 and the count is 2. Scan line s lands on row 3 - s of the four, so
  // rows 0 and 3 stay untouched.
  EXPECT_EQ(SetDIBitsToDevice(dc_, 0, 0, 4, 4, 0, 0, 1, 2, dib.data() + offset, dib.info(),
                              DIB_RGB_COLORS),
            2);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(Shown(x, 0), -1);
    EXPECT_EQ(Shown(x, 1), Grid(x, 1));  // scan line 2
    EXPECT_EQ(Shown(x, 2), Grid(x, 2));  // scan line 1
    EXPECT_EQ(Shown(x, 3), -1);
  }
}

TEST_F(gdi_dib_placement, PartsBeyondTheScreenAndOutsideTheVisibleRegionAreCutOff) {
  std::size_t offset = 0;
  const GlobalBytes dib(IndexedDib(10, 25, Grid, offset));
  // A window whose client area starts at (10, 2) and shows in two pieces.
  Retarget(POINT{10, 2}, {RECT{10, 2, 14, 6}, RECT{16, 4, 40, 30}});
  // Client position (-3, -1) is screen position (7, 1). The result is still 25, so it counts the
  // scan lines supplied and not those that survive clipping.
  EXPECT_EQ(SetDIBitsToDevice(dc_, -3, -1, 10, 25, 0, 0, 0, 25, dib.data() + offset, dib.info(),
                              DIB_RGB_COLORS),
            25);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The second piece needs no right or bottom limit here, since the loops end at the edge of
      // the frame.
      const bool in_region = (x >= 10 && x < 14 && y >= 2 && y < 6) || (x >= 16 && y >= 4);
      // Undoes the client origin and then the negative offset: screen pixel (10, 2) has cx = 3 and
      // cy = 1, so it shows index 13.
      const int cx = x - 10 + 3;  // source column under screen column x
      const int cy = y - 2 + 1;
      const bool in_picture = cx >= 0 && cx < 10 && cy >= 0 && cy < 25;
      EXPECT_EQ(Shown(x, y), in_region && in_picture ? Grid(cx, cy) : -1) << x << "," << y;
    }
  }
}

TEST_F(gdi_dib_placement, RefusedCallsDrawNothing) {
  std::size_t offset = 0;
  const GlobalBytes dib(IndexedDib(4, 4, Grid, offset));
  const std::uint8_t* bits = dib.data() + offset;
  // The refused calls differ from a valid one in a single respect: the raster operation, the
  // colour mode, a zero width, no scan lines, and a handle that is no device context. None may
  // draw, so one pixel count at the end serves them all.
  EXPECT_EQ(StretchDIBits(dc_, 0, 0, 4, 4, 0, 0, 4, 4, bits, dib.info(), DIB_RGB_COLORS,
                          0x00EE0086 /* SRCPAINT */),
            0);
  EXPECT_EQ(StretchDIBits(dc_, 0, 0, 4, 4, 0, 0, 4, 4, bits, dib.info(), DIB_PAL_COLORS, SRCCOPY),
            0);
  EXPECT_EQ(StretchDIBits(dc_, 0, 0, 0, 4, 0, 0, 4, 4, bits, dib.info(), DIB_RGB_COLORS, SRCCOPY),
            0);
  EXPECT_EQ(SetDIBitsToDevice(dc_, 0, 0, 4, 4, 0, 0, 0, 0, bits, dib.info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBitsToDevice(0x7777, 0, 0, 4, 4, 0, 0, 0, 4, bits, dib.info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(ChangedPixels(), 0);
}

TEST_F(gdi_dib_placement, DescriptionsThatCannotBeDrawnAreRefused) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> header;
  };
  // Overwrites the header's first field, its own size, low byte first, and leaves the rest a
  // drawable 2 x 2 picture: 5000 is 0x1388, stored as 0x88, 0x13, 0, 0.
  auto with_size = [](DWORD size) {
    auto h = InfoHeader(2, 2, 24);
    for (int i = 0; i < 4; ++i)
      h[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
    return h;
  };
  const Case cases[] = {
      {"header size 11", with_size(11)},
      {"header size 13", with_size(13)},
      {"header size 15", with_size(15)},
      {"header size past the block", with_size(5000)},
      {"2 bits per pixel", InfoHeader(2, 2, 2)},
      {"width 0", InfoHeader(0, 2, 24)},
      {"negative width", InfoHeader(-2, 2, 24)},
      {"height 0", InfoHeader(2, 0, 24)},
      {"bit fields: masks of two runs of bits", InfoHeader(2, 2, 16, BI_BITFIELDS)},  // 0x11111111
      {"bit fields: an empty mask",
       WithTable(InfoHeader(2, 2, 16, BI_BITFIELDS), {0xF800, 0x07E0, 0}, false)},
      {"bit fields: a mask past 16 bits",
       WithTable(InfoHeader(2, 2, 16, BI_BITFIELDS), {0x1F0000, 0x07E0, 0x001F}, false)},
      {"bit fields on 8 bits",
       WithTable(InfoHeader(2, 2, 8, BI_BITFIELDS), {0xE0, 0x1C, 0x03}, false)},
      {"bit fields on 24 bits",
       WithTable(InfoHeader(2, 2, 24, BI_BITFIELDS), {0xFF0000, 0x00FF00, 0x0000FF}, false)},
      {"run-length 8 on 4 bits", InfoHeader(2, 2, 4, BI_RLE8)},
      {"run-length 4 on 8 bits", InfoHeader(2, 2, 8, BI_RLE4)},
      {"run-length top-down", InfoHeader(2, -2, 8, BI_RLE8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes = c.header;
    // 1024 bytes cover 256 four-byte colours and 64 more cover the rows, so a refusal comes from
    // the header and not from a block that is too short. A size of 5000 still exceeds the block.
    // The filler also serves as the masks where a case supplies none.
    bytes.resize(bytes.size() + 1024 + 64, 0x11);  // room for any table and rows
    const GlobalBytes dib(bytes);
    EXPECT_EQ(StretchDIBits(dc_, 0, 0, 2, 2, 0, 0, 2, 2, dib.data() + 40 + 1024, dib.info(),
                            DIB_RGB_COLORS, SRCCOPY),
              0);
    // The frame is not cleared between the cases, as nothing should ever be drawn; the first
    // failure reported names the case that drew.
    EXPECT_EQ(ChangedPixels(), 0);
  }
}

}  // namespace
