// What `cbmtool import` decides about the show it rewrites: the longest picture directory the
// saver can use, which pictures it makes again, which files it counts as its own, and which
// names it leaves to files that are not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cbmtool/photo_world.h"

namespace {

namespace fs = std::filesystem;

PhotoSpec Coloured(Rgb colour) {
  PhotoSpec spec;
  spec.pixel = [colour](int, int) {
    return std::array<int, 4>{colour[0], colour[1], colour[2], 255};
  };
  return spec;
}

constexpr Rgb kRed{220, 30, 30};
constexpr Rgb kBlue{30, 30, 220};

std::vector<std::string> Names(const PhotoWorld& world) {
  std::vector<std::string> names;
  for (const auto& [name, title] : world.CatalogueEntries()) names.push_back(name);
  return names;
}

// The saver forms "<Dest>\curpic$.tmp" in 144 bytes: a Dest of 131 characters is the longest.
TEST(cbmtool_import_show, TheLongestDestTheSaverCanUseIsTakenAndOneMoreIsRefused) {
  PhotoWorld world;
  world.WritePhoto("a.png", Coloured(kRed));
  const std::string base = fs::weakly_canonical(world.windows_directory()).string() + "/";
  struct Case {
    std::size_t length;
    int exit_code;
  };
  for (const Case& c : {Case{131, 0}, Case{132, 2}}) {
    ASSERT_LT(base.size(), c.length);
    const std::string dest = base + std::string(c.length - base.size(), 'd');
    const ToolRun run = world.Cbmtool("import --size 8x8 -q --dest '" + dest + "' .");
    EXPECT_EQ(run.exit_code, c.exit_code) << c.length << ": " << run.err;
    EXPECT_EQ(fs::exists(fs::path(dest) / "0.cbm"), c.exit_code == 0) << c.length;
  }
  EXPECT_EQ(world.Cbmtool("check -q").exit_code, 0) << "the show of the 131 characters' Dest";
}

TEST(cbmtool_import_show, APhotoRewrittenInPlaceAtTheSameSizeIsMadeAgain) {
  PhotoWorld world;
  world.WritePhoto("a.tif", Coloured(kRed));  // uncompressed: its size follows its dimensions
  ASSERT_EQ(world.Cbmtool("import --size 8x8 -q .").exit_code, 0);
  const std::string red_picture = world.PictureFiles().at("0.cbm");
  const auto size_before = fs::file_size(world.photos() / "a.tif");

  world.WritePhoto("a.tif", Coloured(kBlue));
  ASSERT_EQ(fs::file_size(world.photos() / "a.tif"), size_before);
  const ToolRun run = world.Cbmtool("import --size 8x8 .");
  EXPECT_NE(run.err.find("1 pictures in the show (1 new, 0 kept), 1 removed"), std::string::npos)
      << run.err;
  ASSERT_EQ(Names(world).size(), 1u);
  EXPECT_NE(world.PictureFiles().at(Names(world)[0] + ".cbm"), red_picture);
}

// A picture removed from the show leaves the import's list with its file: a file of that name
// put there later is someone else's and outlives the next import.
TEST(cbmtool_import_show, APictureRemovedFromTheShowIsNoLongerTheImportsOwn) {
  PhotoWorld world;
  world.WritePhoto("a.png", Coloured(kRed));
  world.WritePhoto("b.png", Coloured(kBlue));
  ASSERT_EQ(world.Cbmtool("import --size 8x8 -q .").exit_code, 0);
  ASSERT_EQ(Names(world), (std::vector<std::string>{"0", "1"}));
  fs::remove(world.photos() / "b.png");
  ASSERT_EQ(world.Cbmtool("import --size 8x8 -q .").exit_code, 0);
  ASSERT_FALSE(fs::exists(world.pictures() / "1.cbm"));

  world.WriteFile(world.pictures() / "1.cbm", "someone else's");
  ASSERT_EQ(world.Cbmtool("import --size 8x8 -q .").exit_code, 0);
  EXPECT_EQ(world.ReadFile(world.pictures() / "1.cbm"), "someone else's");
  EXPECT_EQ(Names(world), std::vector<std::string>{"0"});
}

// The saver finds picture files without regard to case: beside a foreign "A.cbm", the eleventh
// picture is not named "a".
TEST(cbmtool_import_show, ANameTakenInAnyCaseIsNotGiven) {
  PhotoWorld world;
  fs::create_directories(world.pictures());
  world.WriteFile(world.pictures() / "A.cbm", "someone else's");
  for (int i = 10; i < 21; ++i) world.WritePhoto(std::to_string(i) + ".png", Coloured(kRed));
  const ToolRun run = world.Cbmtool("import --size 8x8 -q .");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> expected = {"0", "1", "2", "3", "4", "5",
                                             "6", "7", "8", "9", "b"};
  EXPECT_EQ(Names(world), expected);
  EXPECT_EQ(world.ReadFile(world.pictures() / "A.cbm"), "someone else's");
  EXPECT_FALSE(fs::exists(world.pictures() / "a.cbm"));
}

}  // namespace
