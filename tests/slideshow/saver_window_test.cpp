// The saver window over many ticks: the catalogue's cycle with missing and corrupt pictures,
// the first tick at once and the interval, the black background, and what a tick or a whole
// show leaves behind.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "common/shared_values.h"
#include "platform/diagnostics.h"
#include "platform/user.h"
#include "slideshow/picture_catalogue.h"
#include "slideshow/saver_window_proc.h"
#include "slideshow/slide_renderer.h"
#include "tests/support/saver_world.h"

namespace {

std::size_t CellArea(SaverWorld& world, const std::string& text) {
  const POINT extent = world.text_extent(text);
  return static_cast<std::size_t>(extent.x * extent.y);
}

// Full-screen pictures with titles, so that each tick shows which picture and which title it
// drew: the colour at the centre, and the size of the title's cell.
class slideshow_cycle : public ::testing::Test {
 protected:
  slideshow_cycle() : world_(1024, 768) {}

  void Start(const std::vector<CatalogueEntry>& entries) {
    world_.write_catalogue(entries);
    world_.write_settings({.speed = 5, .full_screen = 1, .show_text = 1});
    ASSERT_NE(world_.open_saver(), 0);
  }

  // The centre's colour and the title cell's area after each of `ticks` ticks.
  std::vector<std::pair<std::uint32_t, std::size_t>> Watch(int ticks) {
    std::vector<std::pair<std::uint32_t, std::size_t>> seen;
    for (int i = 0; i < ticks; ++i) {
      if (!world_.run_ticks(1)) break;
      // Pixels of the title rows that are not the picture's colour: the title's cell.
      const std::uint32_t centre = world_.pixel(512, 384);
      const int line = world_.text_extent("X").y;
      const RECT rows{0, static_cast<INT>(768 - line), 1024, 768};
      seen.emplace_back(centre, static_cast<std::size_t>(1024 * line) -
                                    world_.screen().count_pixels(rows, centre));
    }
    return seen;
  }

  SaverWorld world_;
};

TEST_F(slideshow_cycle, ShowsTheNamesInTurnAndStartsAgainAfterTheLast) {
  Start({Picture("a", "Alpha", SolidPicture(4, 4, kRed)),
         Picture("b", "Bravo Bravo", SolidPicture(4, 4, kGreen)),
         Picture("c", "Charlie Charlie Charlie", SolidPicture(4, 4, kBlue))});
  const auto seen = Watch(7);
  const std::uint32_t expected[] = {kRed, kGreen, kBlue, kRed, kGreen, kBlue, kRed};
  ASSERT_EQ(seen.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(seen[i].first, expected[i]) << "tick " << i + 1;
  EXPECT_EQ(seen[0].second, CellArea(world_, "Alpha"));
  EXPECT_EQ(seen[2].second, CellArea(world_, "Charlie Charlie Charlie"));
}

TEST_F(slideshow_cycle, AMissingPictureShowsTheLastOneAgainUnderItsOwnTitleAndMovesOn) {
  Start({Picture("a", "Alpha", SolidPicture(4, 4, kRed)),
         MissingPicture("b", "Bravo Bravo Bravo"),
         Picture("c", "Charlie", SolidPicture(4, 4, kBlue))});
  const auto seen = Watch(4);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], std::make_pair(kRed, CellArea(world_, "Alpha")));
  EXPECT_EQ(seen[1], std::make_pair(kRed, CellArea(world_, "Bravo Bravo Bravo")));
  EXPECT_EQ(seen[2], std::make_pair(kBlue, CellArea(world_, "Charlie")));
  EXPECT_EQ(seen[3], std::make_pair(kRed, CellArea(world_, "Alpha")));
}

TEST_F(slideshow_cycle, ACorruptPictureHoldsTheShowOnItsNameAndTheScreenKeepsTheLastPicture) {
  Start({Picture("a", "Alpha", SolidPicture(4, 4, kRed)),
         CorruptPicture("b", "Bravo Bravo Bravo", SolidPicture(64, 64, kGreen)),
         Picture("c", "Charlie", SolidPicture(4, 4, kBlue))});
  const auto seen = Watch(6);
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [centre, title] : seen) {
    EXPECT_EQ(centre, kRed);
    EXPECT_EQ(title, CellArea(world_, "Alpha"));
  }
  EXPECT_STREQ(PictureCursor, "b");
  EXPECT_EQ(CurrentPicture, nullptr);
}

struct IntervalCase {
  int speed;
  std::uint64_t interval_ms;
};

class slideshow_interval : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(slideshow_interval, FirstPictureAtOnceThenOneEverySpeedSeconds) {
  const IntervalCase& c = GetParam();
  SaverWorld world(64, 48);
  world.write_catalogue({Picture("a", "", SolidPicture(4, 4, kRed))});
  world.write_settings({.speed = c.speed});
  const std::uint64_t opened = world.session().now_ms();
  ASSERT_NE(world.open_saver(), 0);
  EXPECT_EQ(SlideTimer, kSlideTimerId);
  ASSERT_TRUE(world.run_ticks(3));
  EXPECT_EQ(world.tick_times()[0], opened);
  EXPECT_EQ(world.tick_times()[1], opened + c.interval_ms);
  EXPECT_EQ(world.tick_times()[2], opened + 2 * c.interval_ms);
}

// 65 seconds is the most a 16-bit count of milliseconds holds; beyond it the timer here takes
// the whole product.
INSTANTIATE_TEST_SUITE_P(Speeds, slideshow_interval,
                         ::testing::Values(IntervalCase{5, 5'000}, IntervalCase{50, 50'000},
                                           IntervalCase{65, 65'000}, IntervalCase{66, 66'000},
                                           IntervalCase{65535, 65'535'000}));

TEST(slideshow_window, AShowWithNoPicturesSaysSoOnStandardError) {
  for (const bool empty : {true, false}) {
    SaverWorld world(64, 48);
    std::vector<CatalogueEntry> entries;
    if (!empty) entries.push_back(Picture("a", "", SolidPicture(4, 4, kRed)));
    world.write_catalogue(entries);
    world.write_settings({.speed = 5, .full_screen = 0, .show_text = 0});
    testing::internal::CaptureStderr();
    ASSERT_NE(world.open_saver(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, empty ? "kovashow: " + world.windows_directory().string() +
                                "/kovashow.ini lists no pictures; the screen stays black (make a "
                                "show with 'cbmtool import PHOTO_FOLDER')\n"
                          : "");
  }
}

TEST(slideshow_window, WithoutATimerOnlyTheFirstPictureIsShown) {
  SaverWorld world(64, 48);
  world.write_catalogue({Picture("a", "", SolidPicture(4, 4, kRed)),
                         Picture("b", "", SolidPicture(4, 4, kBlue))});
  world.write_settings({.speed = 5});
  const int timers = LiveObjects(ObjectKind::Timer);
  InjectFault(Fault::SetTimer);
  const HWND saver = world.open_saver();
  ASSERT_NE(saver, 0);
  EXPECT_EQ(SlideTimer, 0);
  EXPECT_TRUE(world.run_ticks(1));
  EXPECT_EQ(world.pixel(32, 24), kRed);
  EXPECT_FALSE(world.run_ticks(1));
  EXPECT_EQ(world.ticks(), 1);
  DestroyWindow(saver);
  EXPECT_EQ(LiveObjects(ObjectKind::Timer), timers);
}

TEST(slideshow_window, EraseBackgroundPaintsBlackAndAnswers0) {
  SaverWorld world(64, 48);
  world.write_catalogue({Picture("a", "", SolidPicture(4, 4, kRed))});
  world.write_settings({.speed = 5, .full_screen = 1});
  const HWND saver = world.open_saver();
  ASSERT_TRUE(world.run_ticks(1));
  ASSERT_EQ(world.pixel(32, 40), kRed);
  const HDC dc = GetDC(saver);
  EXPECT_EQ(SendMessage(saver, WM_ERASEBKGND, dc, 0), 0);
  ReleaseDC(saver, dc);
  EXPECT_TRUE(world.screen().region_is(RECT{0, 0, 64, 48}, kBlack));
}

// The window is shown (and erased) as it is made; the first picture comes from the tick posted
// meanwhile, and the paint that follows it must not erase it again.
TEST(slideshow_window, TheFirstPictureStaysUntilTheSecond) {
  SaverWorld world(64, 48);
  world.write_catalogue({Picture("a", "", SolidPicture(4, 4, kRed)),
                         Picture("b", "", SolidPicture(4, 4, kBlue))});
  world.write_settings({.speed = 5, .full_screen = 1});
  ASSERT_NE(world.open_saver(), 0);
  ASSERT_TRUE(world.run_ticks(1));
  world.session().run_until_time(4'999);
  EXPECT_EQ(world.ticks(), 1);
  EXPECT_EQ(world.pixel(32, 40), kRed);
  ASSERT_TRUE(world.run_ticks(1));
  EXPECT_EQ(world.pixel(32, 40), kBlue);
}

TEST(slideshow_window, DestroyedBeforeAnyPictureFreesNothingAndStopsTheTimer) {
  SaverWorld world(64, 48);
  world.write_catalogue({Picture("a", "", SolidPicture(4, 4, kRed))});
  world.write_settings({.speed = 5});
  const int timers = LiveObjects(ObjectKind::Timer);
  const int blocks = LiveObjects(ObjectKind::GlobalBlock);
  const HWND saver = world.open_saver();
  EXPECT_EQ(LiveObjects(ObjectKind::Timer), timers + 1);
  DestroyWindow(saver);
  EXPECT_EQ(LiveObjects(ObjectKind::Timer), timers);
  EXPECT_EQ(LiveObjects(ObjectKind::GlobalBlock), blocks);
  EXPECT_EQ(CurrentPicture, nullptr);
}

TEST(slideshow_window, WithoutAPaletteBufferThePictureIsDrawnAllTheSame) {
  SaverWorld world(64, 48);
  BmpPicture picture;
  picture.width = 8;
  picture.height = 8;
  picture.bits = 8;
  picture.palette = {kYellow};
  world.write_catalogue({Picture("a", "", picture)});
  world.write_settings({.speed = 5, .full_screen = 1});
  const int palettes = LiveObjects(ObjectKind::Palette);
  const int blocks = LiveObjects(ObjectKind::GlobalBlock);
  ASSERT_NE(world.open_saver(), 0);
  // The tick's first global block holds the picture, the second would be the palette buffer.
  InjectFault(Fault::GlobalAlloc, 1, 1);
  ASSERT_TRUE(world.run_ticks(1));
  EXPECT_FALSE(ConsumeFault(Fault::GlobalAlloc));  // the buffer's allocation was refused
  EXPECT_EQ(world.pixel(32, 40), kYellow);
  EXPECT_EQ(LiveObjects(ObjectKind::Palette), palettes);
  EXPECT_EQ(LiveObjects(ObjectKind::GlobalBlock), blocks + 1);  // the picture alone
}

// Thousands of ticks over pictures of every kind give back every device context, palette,
// buffer and block they take; closing the saver gives back the rest.
TEST(slideshow_window, ALongShowLeavesNoObjectBehind) {
  SaverWorld world(320, 240);
  BmpPicture eight_bits;
  eight_bits.width = 100;
  eight_bits.height = 50;
  eight_bits.bits = 8;
  eight_bits.palette = {kRed, kGreen};
  eight_bits.pixel = [](int x, int) { return static_cast<std::uint32_t>(x % 2); };
  BmpPicture core_four_bits = eight_bits;
  core_four_bits.bits = 4;
  core_four_bits.core_header = true;
  world.write_catalogue({Picture("a", "Alpha", eight_bits),
                         Picture("b", "Bravo", SolidPicture(400, 300, kBlue)),
                         Picture("c", "Charlie & co", core_four_bits),
                         MissingPicture("d", "Delta")});
  world.write_settings({.speed = 1, .full_screen = 0, .show_text = 1});

  constexpr std::array kinds = {ObjectKind::DeviceContext, ObjectKind::Palette,
                                ObjectKind::Brush,         ObjectKind::Font,
                                ObjectKind::Timer,         ObjectKind::GlobalBlock,
                                ObjectKind::ProcInstance,  ObjectKind::Window,
                                ObjectKind::Hook};
  std::array<int, kinds.size()> before{};
  for (std::size_t i = 0; i < kinds.size(); ++i) before[i] = LiveObjects(kinds[i]);

  const HWND saver = world.open_saver();
  ASSERT_NE(saver, 0);
  ASSERT_TRUE(world.run_ticks(3000));
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    int held = 0;  // while the show runs: its window, its timer and the picture shown
    if (kinds[i] == ObjectKind::Window || kinds[i] == ObjectKind::Timer ||
        kinds[i] == ObjectKind::GlobalBlock) {
      held = 1;
    }
    EXPECT_EQ(LiveObjects(kinds[i]), before[i] + held) << "kind " << static_cast<int>(kinds[i]);
  }

  world.session().key_press('Q', 'q');
  ASSERT_TRUE(world.run_until_closed());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(LiveObjects(kinds[i]), before[i]) << "kind " << static_cast<int>(kinds[i]);
  }
}

}  // namespace
