// The tick takes the picture prepared for it: over a show that does not change, no tick unpacks
// its picture itself, the first one (prepared at start-up) and the one after the wrap to the
// first name included. A picture that unpacks to more than a preparation keeps is written whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "codec/codec_memory.h"
#include "codec/picture_file.h"
#include "codec/prepared_unpack.h"
#include "slideshow/picture_catalogue.h"
#include "slideshow/picture_preparation.h"
#include "tests/support/saver_world.h"

namespace {

namespace fs = std::filesystem;

// Counts the codec's working blocks taken on the thread that made it: every unpack takes its
// window, so a tick that unpacks its picture itself takes one there, and one served by the
// preparation (done on a worker thread) does not.
class BlocksOnThisThread {
 public:
  BlocksOnThisThread() {
    owner_ = std::this_thread::get_id();
    count_ = 0;
    SetCodecAllocator(Allocate);
  }
  ~BlocksOnThisThread() { SetCodecAllocator(nullptr); }
  BlocksOnThisThread(const BlocksOnThisThread&) = delete;
  BlocksOnThisThread& operator=(const BlocksOnThisThread&) = delete;

  int count() const { return count_; }

 private:
  static void* Allocate(std::size_t size_bytes) {
    if (std::this_thread::get_id() == owner_) ++count_;
    return std::malloc(size_bytes);
  }
  static inline std::thread::id owner_;
  static inline std::atomic<int> count_{0};
};

struct ServedCase {
  const char* name;
  bool prepare;
  std::vector<int> self_unpacking_ticks;  // 1 for the first tick
  friend void PrintTo(const ServedCase& c, std::ostream* out) { *out << c.name; }
};

class slideshow_preparation_served : public ::testing::TestWithParam<ServedCase> {
 protected:
  ~slideshow_preparation_served() override { SetPicturePreparation(true); }
};

TEST_P(slideshow_preparation_served, EveryTickOfAnUnchangedShowTakesItsPreparation) {
  const ServedCase& c = GetParam();
  SetPicturePreparation(c.prepare);
  BlocksOnThisThread blocks;  // outlives the world, whose end waits for the last preparation
  SaverWorld world(160, 120);
  world.write_catalogue({Picture("a", "Red", SolidPicture(32, 24, kRed)),
                         Picture("b", "Green", SolidPicture(32, 24, kGreen)),
                         Picture("c", "Blue", SolidPicture(32, 24, kBlue))});
  world.write_settings({.speed = 5});
  PrepareFirstPicture();  // as the module's start-up does in saver mode
  ASSERT_NE(world.open_saver(), HWND{0});

  const std::uint32_t shown_in_turn[] = {kRed, kGreen, kBlue, kRed, kGreen, kBlue, kRed};
  std::vector<int> self_unpacking;
  for (int tick = 1; tick <= 7; ++tick) {
    const int before = blocks.count();
    ASSERT_TRUE(world.run_ticks(1));
    EXPECT_EQ(world.pixel(80, 60), shown_in_turn[tick - 1]) << "tick " << tick;
    if (blocks.count() != before) self_unpacking.push_back(tick);
  }
  EXPECT_EQ(self_unpacking, c.self_unpacking_ticks);
}

INSTANTIATE_TEST_SUITE_P(Cases, slideshow_preparation_served,
                         ::testing::Values(ServedCase{"prepared", true, {}},
                                           ServedCase{"unprepared", false, {1, 2, 3, 4, 5, 6, 7}}),
                         [](const ::testing::TestParamInfo<ServedCase>& tested) {
                           return std::string(tested.param.name);
                         });

// A picture file that unpacks to a little more than a preparation keeps, zeros with a mark at
// the end, packed once for both runs.
class slideshow_preparation_limit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    directory_ = fs::temp_directory_path() / ("kovashow-large-" + std::to_string(::getpid()));
    fs::create_directories(directory_);
    const fs::path raw = directory_ / "large.raw";
    {
      std::ofstream out(raw, std::ios::binary);
      out.seekp(static_cast<std::streamoff>(kLargeBytes - kMark.size()));
      out << kMark;
    }
    const fs::path packed = directory_ / "large.cbm";
    ASSERT_EQ(PackPictureFile(raw.c_str(), packed.c_str()), 0);
    fs::remove(raw);
  }
  static void TearDownTestSuite() { fs::remove_all(directory_); }
  ~slideshow_preparation_limit() override { SetPicturePreparation(true); }

  static constexpr std::size_t kLargeBytes = PreparedUnpack::kMaxBytes + (std::size_t{1} << 16);
  static constexpr std::string_view kMark = "the last bytes";
  static inline fs::path directory_;
};

TEST_F(slideshow_preparation_limit, APictureUnpackingPastTheLimitIsWrittenWhole) {
  for (const bool prepare : {false, true}) {
    SCOPED_TRACE(prepare ? "prepared" : "not prepared");
    SetPicturePreparation(prepare);
    SaverWorld world(160, 120);
    world.write_catalogue({MissingPicture("large", "Large")});
    fs::copy_file(directory_ / "large.cbm", world.picture_directory() / "large.cbm");
    world.write_settings({.speed = 5});
    PrepareFirstPicture();
    ASSERT_NE(world.open_saver(), HWND{0});
    ASSERT_TRUE(world.run_ticks(1));

    const fs::path temporary = world.picture_directory() / "curpic$.tmp";
    ASSERT_EQ(fs::file_size(temporary), kLargeBytes);
    std::ifstream written(temporary, std::ios::binary);
    written.seekg(static_cast<std::streamoff>(kLargeBytes - kMark.size()));
    std::string tail(kMark.size(), '\0');
    written.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    EXPECT_EQ(tail, kMark);
  }
}

}  // namespace
