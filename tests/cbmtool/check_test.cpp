// cbmtool check: a good show, and each kind of problem that keeps the saver from showing a
// picture.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/cbmtool/photo_world.h"
#include "tests/support/oversized_picture.h"

namespace fs = std::filesystem;

namespace {

// A show of three pictures made by import: 0, 1 and 2.
void MakeShow(PhotoWorld& world) {
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    PhotoSpec spec;
    world.WritePhoto(name, spec);
  }
  // ASSERT_EQ leaves only this helper when the import fails; the calling test still carries on
  // with its case.
  ASSERT_EQ(world.Cbmtool("import --size 8x8 -q .").exit_code, 0);
}

TEST(cbmtool_check, AGoodShowPassesAndEachProblemIsNamed) {
  struct Case {
    const char* what;
    std::function<void(PhotoWorld&)> spoil;
    std::string problem;  // the line printed, after the Windows directory's path
  };
  const Case cases[] = {
      {"a good show", [](PhotoWorld&) {}, ""},
      {"no catalogue", [](PhotoWorld& w) { fs::remove(w.windows_directory() / "kovashow.ini"); },
       "/kovashow.ini: no catalogue; make one with cbmtool import"},
      {"a catalogue that cannot be read",
       [](PhotoWorld& w) {
         fs::remove(w.windows_directory() / "kovashow.ini");
         fs::create_directory(w.windows_directory() / "kovashow.ini");
       },
       "/kovashow.ini: cannot be read (Is a directory); the saver shows nothing"},
      {"an empty list",
       [](PhotoWorld& w) {
         w.WriteFile(w.windows_directory() / "kovashow.ini", "[Paths]\nDest=pictures\n");
       },
       "/kovashow.ini: the [Pictures] list is empty; the saver shows nothing"},
      {"a missing picture", [](PhotoWorld& w) { fs::remove(w.pictures() / "1.cbm"); },
       "/pictures/1.cbm: missing (No such file or directory); the saver shows the picture before "
       "it again"},
      {"a FIFO named as a picture",
       [](PhotoWorld& w) {
         fs::remove(w.pictures() / "1.cbm");
         ASSERT_EQ(mkfifo((w.pictures() / "1.cbm").c_str(), 0600), 0);
       },
       "/pictures/1.cbm: not a regular file; the saver shows the picture before it again"},
      {"a damaged picture",
       [](PhotoWorld& w) {
         const std::string bytes = w.ReadFile(w.pictures() / "2.cbm");
         w.WriteFile(w.pictures() / "2.cbm", bytes.substr(0, bytes.size() / 2));
       },
       "/pictures/2.cbm: damaged: the picture file ends too early; the show stops on it"},
      {"a picture larger than the saver loads",
       [](PhotoWorld& w) { WriteOversizedPicture(w.pictures() / "1.cbm"); },
       "/pictures/1.cbm: larger than the saver loads: it unpacks to more than 256 MiB; the show "
       "stops on it"},
      {"a picture that is no bitmap",
       [](PhotoWorld& w) {
         w.WriteFile(w.photos() / "x.jpg", "JFIF and so on");
         ASSERT_EQ(w.Cbmtool("-f pack x.jpg ../pictures/0.cbm").exit_code, 0);
       },
       "/pictures/0.cbm: the saver's loader refuses it (not a BMP file); the show stops on it"},
      {"names beyond the list",
       [](PhotoWorld& w) {
         std::string catalogue = w.ReadFile(w.windows_directory() / "kovashow.ini");
         for (int i = 0; i < 90; ++i) catalogue += "long_name_" + std::to_string(100 + i) + "=\n";
         w.WriteFile(w.windows_directory() / "kovashow.ini", catalogue);
         for (int i = 0; i < 90; ++i) {
           fs::copy_file(w.pictures() / "0.cbm",
                         w.pictures() / ("long_name_" + std::to_string(100 + i) + ".cbm"));
         }
       },
       "/kovashow.ini: picture 'long_name_163' lies beyond the 900 bytes of the name list and is "
       "never shown"},
      {"no room for the saver's bitmap",
       [](PhotoWorld& w) { fs::create_directories(w.pictures() / "curpic$.tmp"); },
       "/pictures: curpic$.tmp there is not a regular file; the saver cannot show any picture"},
  };
  for (const Case& c : cases) {
    PhotoWorld world;
    MakeShow(world);
    c.spoil(world);
    const ToolRun run = world.Cbmtool("check");
    const std::string root = world.windows_directory().string();
    if (c.problem.empty()) {
      EXPECT_EQ(run.exit_code, 0) << c.what << ": " << run.out;
      EXPECT_EQ(run.out, root + "/kovashow.ini: 3 pictures, every one shown\n") << c.what;
    } else {
      EXPECT_EQ(run.exit_code, 1) << c.what;
      EXPECT_EQ(run.out.rfind(root + c.problem + "\n", 0), 0u) << c.what << ": " << run.out;
    }
    const ToolRun quiet = world.Cbmtool("check --quiet");
    EXPECT_EQ(quiet.exit_code, run.exit_code) << c.what;
    EXPECT_EQ(quiet.out + quiet.err, "") << c.what;
    // The check never writes the saver's own bitmap file.
    EXPECT_EQ(fs::is_regular_file(world.pictures() / "curpic$.tmp"), false) << c.what;
  }
}

TEST(cbmtool_check, AUtf8CatalogueNamingFilesBeyondAsciiIsCheckedAsTheSaverShowsIt) {
  PhotoWorld world;
  MakeShow(world);
  // The show moved to "Été", its first picture named "käfer", the catalogue in UTF-8.
  const fs::path moved = world.windows_directory() / "\xC3\x89t\xC3\xA9";
  fs::rename(world.pictures(), moved);
  fs::rename(moved / "0.cbm", moved / "k\xC3\xA4" "fer.cbm");
  world.WriteFile(world.windows_directory() / "kovashow.ini",
                  "[Paths]\nDest=\xC3\x89t\xC3\xA9\n"
                  "[Pictures]\nk\xC3\xA4" "fer=K\xC3\xA4" "fer\n1=\n2=\n");
  const ToolRun run = world.Cbmtool("check");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out,
            world.windows_directory().string() + "/kovashow.ini: 3 pictures, every one shown\n");
  // The saver shows each picture (grey), the first one included.
  const std::vector<fs::path> shots = world.RunSaver(64, 64, 3);
  for (const fs::path& shot : shots) {
    const Rgb seen = SnapshotPixel(shot, 32, 32);
    EXPECT_TRUE(Near(seen, {128, 128, 128}, 8))
        << shot << ": " << seen[0] << " " << seen[1] << " " << seen[2];
  }
}

}  // namespace
