// One slide tick on the headless screen: where the picture lands, stretching, colour tables,
// the title and the banner, and the palette handed to the platform.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "slideshow/bitmap_file.h"
#include "slideshow/slide_renderer.h"
#include "tests/support/saver_world.h"

namespace {

// Pixels of `colour` in the screen rows [top, bottom).
std::size_t CountInRows(SaverWorld& world, int top, int bottom, std::uint32_t colour) {
  // Both bounds follow RECT's half-open rule, so a range that starts at the banner's height begins
  // with the first row under it and neighbouring ranges share no row.
  return world.screen().count_pixels(
      RECT{0, static_cast<INT>(top), static_cast<INT>(world.screen().width()),
           static_cast<INT>(bottom)},
      colour);
}

struct PlacementCase {
  const char* what;
  int picture_width, picture_height;
  // Half-open screen coordinates of the whole picture, before the banner covers any of it; the
  // test cuts the top itself.
  RECT expected;  // where it shows
};

// GoogleTest finds this by overload when it prints a parameter; without it a failing case would be
// listed as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.what; }

class slideshow_rendering_placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(slideshow_rendering_placement, PictureThatFitsIsCentredAtItsOwnSizeALargerOneScaledToFit) {
  const PlacementCase& c = GetParam();
  SaverWorld world(1024, 768);
  world.write_catalogue(
      {Picture("only", "", SolidPicture(c.picture_width, c.picture_height, kRed))});
  // With titles off, the rows under the banner can hold only picture and background, which the
  // exact counts below depend on.
  world.write_settings({.speed = 5, .full_screen = 0, .show_text = 0});
  ASSERT_NE(world.open_saver(), 0);
  ASSERT_TRUE(world.run_ticks(1));

  const int banner_bottom = world.text_extent(kSlideBanner).y;
  RECT shown = c.expected;
  // The banner is drawn over the picture, so a picture reaching into its rows is checked only from
  // the banner's lower edge. The case expected at top 12 starts lower if the banner is taller than
  // 12 pixels, while one at top 144 keeps its top as long as the banner ends above it.
  shown.top = std::max<INT>(shown.top, static_cast<INT>(banner_bottom));
  EXPECT_TRUE(world.screen().region_is(shown, kRed)) << c.what;
  // Below the banner, the picture covers exactly that rectangle, on black.
  EXPECT_EQ(CountInRows(world, banner_bottom, 768, kRed),
            static_cast<std::size_t>((shown.right - shown.left) * (shown.bottom - shown.top)))
      << c.what;
  // Red and black together must account for each pixel under the banner, so a stray third colour
  // fails here even when the red count is right.
  EXPECT_EQ(CountInRows(world, banner_bottom, 768, kBlack),
            static_cast<std::size_t>(1024 * (768 - banner_bottom)) -
                static_cast<std::size_t>((shown.right - shown.left) * (shown.bottom - shown.top)))
      << c.what;
}

// Divisions drop the fraction. A width of 1021 leaves 3 columns, so left is 3 / 2 = 1 and 2
// columns stay free on the right. 1100 x 800 is limited by its width: 800 * 1024 / 1100 gives 744
// rows, and (768 - 744) / 2 puts the top at 12. 100 x 900 is limited by its height: 100 * 768 /
// 900 gives 85 columns, starting at (1024 - 85) / 2 = 469.
INSTANTIATE_TEST_SUITE_P(
    Cases, slideshow_rendering_placement,
    ::testing::Values(
        PlacementCase{"640 x 480 on 1024 x 768", 640, 480, {192, 144, 832, 624}},
        PlacementCase{"three pixels narrower than the screen", 1021, 100, {1, 334, 1022, 434}},
        PlacementCase{"the screen's own size", 1024, 768, {0, 0, 1024, 768}},
        // Larger than the screen: scaled down keeping its shape, centred.
        PlacementCase{"wider and taller than the screen", 1100, 800, {0, 12, 1024, 756}},
        PlacementCase{"wider only", 1100, 100, {0, 337, 1024, 430}},
        PlacementCase{"taller only", 100, 900, {469, 0, 554, 768}},
        PlacementCase{"twice the screen", 2048, 1536, {0, 0, 1024, 768}}));

// Each tick starts from black: a smaller picture after a larger one leaves nothing of the
// larger one around it.
TEST(slideshow_rendering, EachPictureIsDrawnOnBlack) {
  SaverWorld world(1024, 768);
  world.write_catalogue({Picture("large", "", SolidPicture(1024, 768, kRed)),
                         Picture("small", "", SolidPicture(100, 100, kGreen))});
  world.write_settings({.speed = 5, .full_screen = 0, .show_text = 0});
  ASSERT_NE(world.open_saver(), 0);
  ASSERT_TRUE(world.run_ticks(1));
  // The small picture covers columns 462 to 561 and rows 334 to 433, so this point lies outside
  // it. Seeing red here first proves that there was something to clear.
  ASSERT_EQ(world.pixel(5, 700), kRed);
  ASSERT_TRUE(world.run_ticks(1));
  EXPECT_EQ(world.screen().count_pixels(RECT{0, 0, 1024, 768}, kRed), 0u);
  // The small picture is centred well away from the banner's rows, so its full area can be counted
  // over the whole screen.
  EXPECT_EQ(world.screen().count_pixels(RECT{0, 0, 1024, 768}, kGreen), 100u * 100u);
}

struct Sample {
  int x, y;
  std::uint32_t colour;
};

struct StretchCase {
  const char* what;
  BmpPicture picture;
  // Points are in rows 100 and below, to stay clear of the banner at the top.
  std::vector<Sample> samples;
};

void PrintTo(const StretchCase& c, std::ostream* os) { *os << c.what; }

class slideshow_rendering_stretch : public ::testing::TestWithParam<StretchCase> {};

TEST_P(slideshow_rendering_stretch, FullScreenCoversTheWholeWindowWhateverTheProportions) {
  const StretchCase& c = GetParam();
  SaverWorld world(1024, 768);
  world.write_catalogue({Picture("only", "", c.picture)});
  world.write_settings({.speed = 5, .full_screen = 1, .show_text = 0});
  ASSERT_NE(world.open_saver(), 0);
  ASSERT_TRUE(world.run_ticks(1));

  const int banner_bottom = world.text_extent(kSlideBanner).y;
  // None of the pictures contains black, so a black pixel here would be background left uncovered.
  // Kept in shape, the 4 x 1 picture would fill only 256 of the 768 rows.
  EXPECT_EQ(CountInRows(world, banner_bottom, 768, kBlack), 0u) << c.what;
  for (const Sample& s : c.samples) {
    EXPECT_EQ(world.pixel(s.x, s.y), s.colour) << c.what << " at " << s.x << ", " << s.y;
  }
}

BmpPicture Quadrants() {
  BmpPicture p;
  p.width = 2;
  p.height = 2;
  // Row 0 is the top row of the picture: the samples expect red and green above blue and yellow.
  p.pixel = [](int x, int y) {
    static const std::uint32_t colours[2][2] = {{kRed, kGreen}, {kBlue, kYellow}};
    return colours[y][x];
  };
  return p;
}

BmpPicture Stripes() {  // four columns in one row: stretched 256 times across, 768 times down
  BmpPicture p;
  p.width = 4;
  p.height = 1;
  p.pixel = [](int x, int) {
    static const std::uint32_t colours[4] = {kRed, kGreen, kBlue, kYellow};
    return colours[x];
  };
  return p;
}

BmpPicture LargerThanTheScreen() {
  BmpPicture p = SolidPicture(2048, 1536, kGreen);
  p.pixel = [](int x, int y) { return x < 1024 && y < 768 ? kRed : kGreen; };
  return p;
}

// Samples sit on the edges between source pixels. Each quadrant becomes 512 x 384, so (511, 383)
// is the last red pixel and (512, 384) the first yellow one. Each stripe is 256 wide, so green
// starts at 256 and blue ends at 767. The shrunk picture's red quarter also ends at 512 x 384, but
// its samples skip the pixel right at the corner.
INSTANTIATE_TEST_SUITE_P(
    Cases, slideshow_rendering_stretch,
    ::testing::Values(
        StretchCase{"2 x 2 quadrants",
                    Quadrants(),
                    {{10, 100, kRed}, {1013, 100, kGreen}, {10, 760, kBlue}, {1013, 760, kYellow},
                     {511, 383, kRed}, {512, 384, kYellow}}},
        StretchCase{"4 x 1 stripes, distorted",
                    Stripes(),
                    {{0, 767, kRed}, {255, 400, kRed}, {256, 400, kGreen}, {767, 767, kBlue},
                     {1023, 767, kYellow}}},
        StretchCase{"twice the screen, shrunk",
                    LargerThanTheScreen(),
                    {{100, 100, kRed}, {511, 383, kRed}, {513, 385, kGreen}, {1000, 700, kGreen}}}));

// The DIB goes to the platform as it is: colours come from its own table, whichever header.
TEST(slideshow_rendering, IndexedPicturesShowTheColoursOfTheirTables) {
  struct Case {
    const char* what;
    int bits;
    bool core_header;
    std::uint32_t clr_used;
  };
  const Case cases[] = {{"8 bits, info header, 256 colours", 8, false, 0},
                        {"8 bits, info header, 20 colours", 8, false, 20},
                        {"4 bits, core header", 4, true, 0},
                        {"1 bit, info header", 1, false, 0}};
  for (const Case& c : cases) {
    SaverWorld world(320, 240);
    BmpPicture picture;
    picture.width = 160;
    picture.height = 120;
    picture.bits = c.bits;
    picture.core_header = c.core_header;
    picture.clr_used = c.clr_used;
    // Entries other than the first and the last stay black, so an index looked up in the wrong
    // place is unlikely to give an expected colour.
    picture.palette.assign(256, kBlack);
    // A clr_used of 0 stands for the full table of 2^bits entries: 20 colours give index 19, 8
    // bits give 255, 4 bits give 15 and 1 bit gives 1. The result is never 0, so the two colours
    // set below don't overwrite each other.
    const std::uint32_t last = (c.clr_used ? c.clr_used : 1u << c.bits) - 1;
    // Three different bytes, so that swapped red and blue would show.
    picture.palette[last] = 0x123456;
    picture.palette[0] = 0xA0B0C0;
    picture.pixel = [last](int x, int) { return x < 80 ? 0u : last; };
    world.write_catalogue({Picture("only", "", picture)});
    world.write_settings({.speed = 5, .full_screen = 0, .show_text = 0});
    ASSERT_NE(world.open_saver(), 0) << c.what;
    ASSERT_TRUE(world.run_ticks(1)) << c.what;
    // The 160 x 120 picture is centred at (80, 60) on this screen. These points are its columns 10
    // and 150, one on each side of the change of index at column 80.
    EXPECT_EQ(world.pixel(80 + 10, 60 + 60), 0xA0B0C0u) << c.what;
    EXPECT_EQ(world.pixel(80 + 150, 60 + 60), 0x123456u) << c.what;
  }
}

class slideshow_palette : public ::testing::Test {
 protected:
  slideshow_palette() : world_(64, 64) {}

  // The LOGPALETTE built for a picture made from `picture`, loaded as the saver loads it.
  std::vector<BYTE> BuildFor(const BmpPicture& picture) {
    const std::filesystem::path file = world_.picture_directory() / "palette.bmp";
    const std::vector<std::uint8_t> bytes = MakeBmp(picture);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is loaded below. Each case overwrites the same file.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const PackedDib dib = LoadBitmapFile(file.c_str());
    // An ASSERT can't be used in a function that returns a value. After a failed load the buffer
    // keeps its filler, and the caller's version check fails too.
    EXPECT_NE(dib, nullptr);
    // The filler is not zero, so a flags byte that was never written can't pass for the expected
    // 0.
    std::vector<BYTE> buffer(kPaletteBufferSize, 0xEE);
    if (dib) {
      BuildSlidePalette(dib, buffer.data());
      FreePackedDib(dib);
    }
    return buffer;
  }

  // Reads the low byte first, as a WORD lies in memory on the platform.
  static WORD WordAt(const std::vector<BYTE>& b, std::size_t at) {
    return static_cast<WORD>(b[at] | (b[at + 1] << 8));
  }

  SaverWorld world_;
};

// The odd multipliers give each channel 256 different values before it repeats, so a table read
// one entry off, or with its channels swapped, shows up. Entry 1 is 0x070E1F; entry 256 equals
// entry 0.
std::uint32_t TableColour(std::uint32_t i) {
  return ((i * 7u) & 0xFFu) << 16 | ((i * 13u + 1u) & 0xFFu) << 8 | ((i * 29u + 2u) & 0xFFu);
}

TEST_F(slideshow_palette, EntriesComeFromTheColourTableOfEitherHeaderKind) {
  struct Case {
    const char* what;
    int bits;
    bool core_header;
    std::uint32_t clr_used;
    WORD expected_entries;
  };
  const Case cases[] = {
      {"8 bits, info header", 8, false, 0, 256},
      {"8 bits, 20 colours used", 8, false, 20, 20},
      {"4 bits, core header: entries 3 bytes apart", 4, true, 0, 16},
      {"1 bit, core header", 1, true, 0, 2},
      {"24 bits: no colour table", 24, false, 0, 0},
      {"more colours than the buffer holds: cut to 511", 8, false, 600, 511},
  };
  for (const Case& c : cases) {
    BmpPicture picture;
    picture.width = 4;
    picture.height = 2;
    picture.bits = c.bits;
    picture.core_header = c.core_header;
    picture.clr_used = c.clr_used;
    // 600 colours are enough for the largest clr_used among the cases.
    for (std::uint32_t i = 0; i < 600; ++i) picture.palette.push_back(TableColour(i));
    const std::vector<BYTE> palette = BuildFor(picture);
    EXPECT_EQ(WordAt(palette, 0), 0x300) << c.what;
    // Stops here on a wrong count, since the loop would otherwise compare entries that were not
    // filled in.
    ASSERT_EQ(WordAt(palette, 2), c.expected_entries) << c.what;
    for (std::uint32_t i = 0; i < c.expected_entries; ++i) {
      // Two WORDs, version and count, come first, then 4 bytes an entry: red, green, blue, flags.
      // Entry 3 starts at byte 16.
      const std::size_t at = 4 + 4 * i;
      const std::uint32_t rgb = static_cast<std::uint32_t>(palette[at]) << 16 |
                                static_cast<std::uint32_t>(palette[at + 1]) << 8 | palette[at + 2];
      ASSERT_EQ(rgb, TableColour(i)) << c.what << ", entry " << i;
      ASSERT_EQ(palette[at + 3], 0) << c.what << ", flags of entry " << i;
    }
  }
}

// A green picture over the whole screen: the title's and the banner's cells (text on opaque
// white) are the only pixels that are not green.
class slideshow_rendering_text : public ::testing::Test {
 protected:
  slideshow_rendering_text() : world_(1024, 768) {}

  void Show(const std::string& title, int show_text) {
    // The size of the picture doesn't matter, because full screen stretches it over the whole
    // window.
    world_.write_catalogue({Picture("field", title, SolidPicture(8, 8, kGreen))});
    world_.write_settings({.speed = 5, .full_screen = 1, .show_text = show_text});
    ASSERT_NE(world_.open_saver(), 0);
    ASSERT_TRUE(world_.run_ticks(1));
  }

  // Pixels that are not green in the rows [top, bottom).
  std::size_t Written(int top, int bottom) {
    const std::size_t all = static_cast<std::size_t>(1024 * (bottom - top));
    return all - CountInRows(world_, top, bottom, kGreen);
  }

  // The whole cell counts, not just the strokes of the letters, because the white behind them
  // isn't green either.
  std::size_t CellArea(const std::string& text) {
    const POINT extent = world_.text_extent(text);
    return static_cast<std::size_t>(extent.x * extent.y);
  }

  SaverWorld world_;
};

TEST_F(slideshow_rendering_text, TitleAtTheBottomWithItsAmpersandAndBannerAtTheTop) {
  const std::string title = "Salt & Pepper";
  Show(title, 1);
  const int line = world_.text_extent(title).y;
  // A title drawn with its ampersand taken as a prefix mark would lose that character's width and
  // cover less than this area.
  EXPECT_EQ(Written(768 - line, 768), CellArea(title));
  EXPECT_EQ(Written(0, line), CellArea(kSlideBanner));
  EXPECT_EQ(Written(line, 768 - line), 0u);
  // Centred: the cells leave as much green on the left as on the right (within a pixel).
  const int title_left = (1024 - world_.text_extent(title).x) / 2;
  // The last row belongs to the title's cell. Going across it, the pixels just outside the cell
  // must be green and the first and last inside it must not, which fixes both edges exactly.
  EXPECT_EQ(world_.pixel(title_left - 1, 767), kGreen);
  EXPECT_NE(world_.pixel(title_left, 767), kGreen);
  EXPECT_NE(world_.pixel(title_left + world_.text_extent(title).x - 1, 767), kGreen);
  EXPECT_EQ(world_.pixel(title_left + world_.text_extent(title).x, 767), kGreen);
}

TEST_F(slideshow_rendering_text, TitlesOffLeavesOnlyTheBanner) {
  // The title has text, so only the setting can keep it off the screen.
  Show("Harbour", 0);
  const int line = world_.text_extent("Harbour").y;
  EXPECT_EQ(Written(line, 768), 0u);
  EXPECT_EQ(Written(0, line), CellArea(kSlideBanner));
}

TEST_F(slideshow_rendering_text, AnEmptyTitleIsNotDrawn) {
  Show("", 1);
  // The banner gives the line height here, as the title has no text to measure.
  const int line = world_.text_extent(kSlideBanner).y;
  EXPECT_EQ(Written(line, 768), 0u);
}

}  // namespace
