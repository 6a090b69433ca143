// The next picture prepared on a worker thread changes nothing a show produces: the same
// screens, temporary files, codec status and cursor after every tick, with and without the
// preparation, while picture files are replaced, go missing, are damaged, and "Dest" moves.
// Nor does the first picture kept in the picture cache by the saver before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>

#include "codec/codec_memory.h"
#include "codec/codec_state.h"
#include "codec/picture_cache.h"
#include "platform/kernel/path_mapping.h"
#include "platform/user.h"
#include "shell/main_routine.h"
#include "common/shared_values.h"
#include "slideshow/first_picture_refresh.h"
#include "slideshow/picture_catalogue.h"
#include "slideshow/picture_preparation.h"
#include "tests/support/saver_world.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

using Bytes = std::vector<char>;

std::optional<Bytes> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everything a tick leaves that anyone can see.
struct TickRecord {
  std::vector<std::uint32_t> screen;
  std::optional<Bytes> temporary_here;   // curpic$.tmp in the first picture directory
  std::optional<Bytes> temporary_there;  // and in the second
  WORD codec_status;
  long cursor;
  bool picture_loaded;
  bool operator==(const TickRecord&) const = default;
};

BmpPicture Stripes(std::uint32_t colour, std::uint32_t other) {
  BmpPicture picture = SolidPicture(64, 48, colour);
  picture.pixel = [colour, other](int x, int y) {
    return (x / 4 + y / 3) % 3 == 0 ? other : colour;
  };
  return picture;
}

TickRecord RecordTick(SaverWorld& world, const fs::path& here, const fs::path& there) {
  TickRecord record;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) record.screen.push_back(world.pixel(x, y));
  record.temporary_here = FileBytes(here / "curpic$.tmp");
  record.temporary_there = FileBytes(there / "curpic$.tmp");
  record.codec_status = CodecStatus;
  record.cursor = PictureCursor - PictureNames;
  record.picture_loaded = CurrentPicture != nullptr;
  return record;
}

std::vector<TickRecord> RunShow(bool prepare) {
  SetPicturePreparation(prepare);
  SaverWorld world(kWidth, kHeight);
  const fs::path here = world.picture_directory();
  const fs::path there = world.windows_directory() / "elsewhere";
  fs::create_directory(there);
  CodecStatus = CodecStatusNone;
  std::vector<TickRecord> records;
  const auto ticks = [&](int count) {
    for (int i = 0; i < count; ++i) {
      if (!world.run_ticks(1)) return;
      records.push_back(RecordTick(world, here, there));
    }
  };

  world.write_catalogue({Picture("a", "Red", Stripes(kRed, kWhite)),
                         Picture("b", "Green", Stripes(kGreen, kBlack)),
                         MissingPicture("c", "Missing"),
                         CorruptPicture("d", "Damaged", Stripes(kBlue, kWhite))});
  world.write_settings({.speed = 5, .full_screen = 0, .show_text = 1});
  world.open_saver();
  ticks(3);  // a, b, b again under c's title
  // Replaced after c's tick, d (to be shown next) prepared or still preparing.
  world.write_catalogue({CorruptPicture("a", "Damaged", Stripes(kBlue, kWhite)),
                         Picture("b", "Blue", Stripes(kBlue, kRed)),
                         MissingPicture("c", "Missing"),
                         Picture("d", "Yellow", Stripes(kYellow, kBlack))});
  ticks(3);  // d, then a damaged: held on a
  // "Dest" moved elsewhere, where b is missing.
  world.write_catalogue({Picture("a", "White", Stripes(kWhite, kRed)),
                         MissingPicture("b", "Missing"),
                         Picture("c", "Green", Stripes(kGreen, kWhite)),
                         Picture("d", "Red", Stripes(kRed, kGreen))},
                        there);
  ticks(5);
  world.write_catalogue({Picture("a", "Red", Stripes(kRed, kWhite)),
                         Picture("b", "Green", Stripes(kGreen, kBlack)),
                         Picture("c", "Blue", Stripes(kBlue, kBlack)),
                         Picture("d", "Yellow", Stripes(kYellow, kRed))});
  ticks(4);
  SetPicturePreparation(true);
  CodecStatus = CodecStatusNone;
  return records;
}

TEST(slideshow_preparation, AShowIsTheSameWithAndWithoutIt) {
  const std::vector<TickRecord> alone = RunShow(false);
  const std::vector<TickRecord> prepared = RunShow(true);
  ASSERT_EQ(alone.size(), 15u);
  ASSERT_EQ(prepared.size(), alone.size());
  for (std::size_t i = 0; i < alone.size(); ++i) {
    EXPECT_TRUE(prepared[i].screen == alone[i].screen) << "tick " << i + 1;
    EXPECT_EQ(prepared[i].temporary_here, alone[i].temporary_here) << "tick " << i + 1;
    EXPECT_EQ(prepared[i].temporary_there, alone[i].temporary_there) << "tick " << i + 1;
    EXPECT_EQ(prepared[i].codec_status, alone[i].codec_status) << "tick " << i + 1;
    EXPECT_EQ(prepared[i].cursor, alone[i].cursor) << "tick " << i + 1;
    EXPECT_EQ(prepared[i].picture_loaded, alone[i].picture_loaded) << "tick " << i + 1;
  }
  // The show went through what it was meant to: a damaged file held it, the replaced picture
  // and the other directory's were drawn.
  EXPECT_EQ(alone[3].screen[static_cast<std::size_t>(kHeight / 2 * kWidth + kWidth / 2)],
            kYellow);
  EXPECT_FALSE(alone[5].picture_loaded);
  EXPECT_EQ(alone[5].codec_status, CodecStatusInputEnded);
  EXPECT_TRUE(alone[6].temporary_there.has_value());
}

// Unpacks counted by the blocks their windows take.
int unpack_windows = 0;
void* CountingAllocator(std::size_t size_bytes) {
  ++unpack_windows;
  return std::malloc(size_bytes);
}

TEST(slideshow_preparation, TheNextSaversFirstPictureComesFromTheCacheAsAnUnpackWouldGiveIt) {
  SaverWorld world(kWidth, kHeight);
  const fs::path here = world.picture_directory();
  // One picture, so that the next one prepared is the same again.
  world.write_catalogue({Picture("a", "Red", Stripes(kRed, kWhite))});
  world.write_settings({.speed = 5, .full_screen = 0, .show_text = 1});
  // The first tick of a saver started as the module starts one, after an earlier failure.
  bool class_registered = false;
  const auto first_tick = [&](bool prepare) {
    SetPicturePreparation(prepare);
    fs::remove(here / "curpic$.tmp");
    CodecStatus = CodecStatusNoOutput;
    if (prepare) PrepareFirstPicture();
    // The saver's class stays registered after the first window.
    SaverWindow = class_registered
                      ? CreateWindowEx(WS_EX_TOPMOST, kSaverWindowClass, "", WS_POPUP | WS_VISIBLE,
                                       0, 0, kWidth, kHeight, 0, 0, world.instance(), nullptr)
                      : world.open_saver();
    class_registered = true;
    EXPECT_NE(SaverWindow, static_cast<HWND>(0));
    EXPECT_TRUE(world.run_ticks(1));
    const TickRecord record = RecordTick(world, here, here);
    // What the first tick keeps in the cache is there before the saver ends, as a saver ended
    // by a signal never reaches its end.
    FinishFirstPictureCacheRefresh();
    const std::string first = FirstPicturePath();
    EXPECT_NE(CachedUnpack(PictureCacheDirectory(), first, MapSystemPath(first.c_str())),
              nullptr);
    DestroyWindow(SaverWindow);  // its end brings the cache up to date
    FinishFirstPictureCacheRefresh();
    SetPicturePreparation(true);
    CodecStatus = CodecStatusNone;
    return record;
  };
  first_tick(true);

  SetCodecAllocator(CountingAllocator);
  unpack_windows = 0;
  const TickRecord cached = first_tick(true);
  EXPECT_EQ(unpack_windows, 0) << "a picture was unpacked, not taken from the cache";
  const TickRecord unpacked = first_tick(false);
  EXPECT_EQ(unpack_windows, 1) << "the tick's own unpack";
  EXPECT_TRUE(cached == unpacked);

  // Another picture under the same name, with the kept one's size and modification time.
  struct stat kept {};
  ASSERT_EQ(stat((here / "a.cbm").c_str(), &kept), 0);
  world.write_catalogue({Picture("a", "Red", Stripes(kBlue, kWhite))});
  fs::resize_file(here / "a.cbm", static_cast<std::uintmax_t>(kept.st_size));
  const timespec times[2] = {kept.st_atim, kept.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, (here / "a.cbm").c_str(), times, 0), 0);
  const TickRecord after_change = first_tick(true);
  EXPECT_TRUE(after_change == first_tick(false));
  EXPECT_FALSE(after_change == cached);
  SetCodecAllocator(nullptr);
}

}  // namespace
