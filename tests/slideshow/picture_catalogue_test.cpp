// The picture show over a catalogue: the order, the wrap, the paths formed, and what missing,
// corrupt and unfitting pictures do to the show.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "codec/picture_file.h"
#include "common/shared_values.h"
#include "platform/diagnostics.h"
#include "platform/kernel.h"
#include "slideshow/picture_catalogue.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/oversized_picture.h"
#include "tests/support/temp_windows_directory.h"

namespace {

class slideshow_catalogue : public TempWindowsDirectory {
 protected:
  void TearDown() override {
    FreePackedDib(CurrentPicture);
    CurrentPicture = nullptr;
    EXPECT_EQ(LiveObjects(ObjectKind::GlobalBlock), 0);
    TempWindowsDirectory::TearDown();
  }

  // A packed picture whose first pixel byte is `seed`, at `picture_path` (the system's form).
  void MakePicture(const std::string& picture_path, std::uint8_t seed) {
    WriteFile("source.bmp", MakeBmp(BmpLayout{.pixel_seed = seed}));
    ASSERT_EQ(PackPictureFile("source.bmp", picture_path.c_str()), 0);
  }

  // A picture file that unpacks into something that is not a bitmap.
  void MakeCorruptPicture(const std::string& picture_path) {
    WriteFile("source.txt", "this is not a bitmap file");
    ASSERT_EQ(PackPictureFile("source.txt", picture_path.c_str()), 0);
  }

  // One tick as the slide renderer runs it: load; when there is a picture, note it and advance.
  // Gives the first pixel byte of the picture shown, or 0 when nothing was drawn.
  int Tick() {
    const PackedDib picture = LoadNextPicture();
    if (picture == nullptr) return 0;
    const int seed = DibBits(picture)[0];
    AdvancePictureCursor();
    return seed;
  }

  std::vector<int> Ticks(int count) {
    std::vector<int> shown;
    for (int i = 0; i < count; ++i) shown.push_back(Tick());
    return shown;
  }
};

TEST_F(slideshow_catalogue, ShowsTheNamesInOrderAndWraps) {
  WriteFile("kovashow.ini",
            "[Paths]\nDest=C:\\PICS\n[Pictures]\nharbour=The harbour\nmill=\ntower=The tower\n");
  std::filesystem::create_directory(dir_ / "pics");
  MakePicture("C:\\PICS\\harbour.cbm", 11);
  MakePicture("C:\\PICS\\mill.cbm", 22);
  MakePicture("C:\\PICS\\tower.cbm", 33);
  ReadPictureNames();
  EXPECT_EQ(std::string(PictureNames, 20), std::string("harbour\0mill\0tower\0\0", 20));
  EXPECT_EQ(Ticks(7), (std::vector<int>{11, 22, 33, 11, 22, 33, 11}));
  EXPECT_EQ(LiveObjects(ObjectKind::GlobalBlock), 1) << "only the current picture is held";
  EXPECT_STREQ(SharedTextBuffer, "C:\\PICS\\harbour.cbm");
  EXPECT_TRUE(Exists("pics/curpic$.tmp")) << "the temporary file beside the pictures";
}

TEST_F(slideshow_catalogue, MissingAndCorruptPictures) {
  WriteFile("kovashow.ini", "[Paths]\nDest=C:\\PICS\n[Pictures]\na=A\nmissing=B\ncorrupt=C\n");
  std::filesystem::create_directory(dir_ / "PICS");
  MakePicture("C:\\PICS\\a.cbm", 11);
  MakeCorruptPicture("C:\\PICS\\corrupt.cbm");
  ReadPictureNames();
  // The missing picture leaves the temporary file as it was, so the first picture shows again
  // and the show moves on; the corrupt one fails to load and holds the show on its name.
  EXPECT_EQ(Ticks(5), (std::vector<int>{11, 11, 0, 0, 0}));
  EXPECT_STREQ(PictureCursor, "corrupt");
  EXPECT_EQ(CurrentPicture, nullptr);
}

TEST_F(slideshow_catalogue, AUtf8CataloguesPathsFindTheFilesItNames) {
  // "Dest" and the names beyond ASCII, in UTF-8 as the catalogue and the file system hold them:
  // a letter of the 8-bit set, one it lacks, and a directory whose name only matches so.
  WriteFile("kovashow.ini",
            "[Paths]\nDest=C:\\\xC3\x89t\xC3\xA9\n[Pictures]\nk\xC3\xA4" "fer=K\xC3\xA4" "fer\n"
            "\xD0\x91\xD0\xB5\xD1\x80\xD1\x91\xD0\xB7\xD0\xB0=Birch\n");
  const std::filesystem::path pictures = dir_ / "\xC3\x89t\xC3\xA9";  // Été
  std::filesystem::create_directory(pictures);
  MakePicture("C:\\first.cbm", 11);
  std::filesystem::rename(dir_ / "first.cbm", pictures / "K\xC3\x84" "FER.cbm");  // KÄFER
  MakePicture("C:\\second.cbm", 22);
  std::filesystem::rename(dir_ / "second.cbm",
                          pictures / "\xD0\x91\xD0\xB5\xD1\x80\xD1\x91\xD0\xB7\xD0\xB0.cbm");
  ReadPictureNames();
  EXPECT_EQ(Ticks(3), (std::vector<int>{11, 22, 11}));
  EXPECT_TRUE(std::filesystem::exists(pictures / "curpic$.tmp"));
}

TEST_F(slideshow_catalogue, PathsWithoutDestOrWithATrailingBackslash) {
  // No "Dest": both paths begin with a backslash and name the root of drive C, which is the
  // Windows directory, never this machine's root.
  WriteFile("kovashow.ini", "[Pictures]\nharbour=\n");
  MakePicture("\\harbour.cbm", 44);
  ReadPictureNames();
  EXPECT_EQ(Tick(), 44);
  EXPECT_STREQ(SharedTextBuffer, "\\harbour.cbm");
  EXPECT_TRUE(Exists("curpic$.tmp"));

  WriteFile("kovashow.ini", "[Paths]\nDest=C:\\PICS\\\n[Pictures]\nharbour=\n");
  std::filesystem::create_directory(dir_ / "PICS");
  MakePicture("C:\\PICS\\harbour.cbm", 55);
  EXPECT_EQ(Tick(), 55);
  EXPECT_STREQ(SharedTextBuffer, "C:\\PICS\\\\harbour.cbm") << "the doubled backslash stays";
}

TEST_F(slideshow_catalogue, ADirectoryTooLongForThePathBuffersFailsTheLoad) {
  // "C:\" and 128 characters: 131, the longest directory the 144-byte buffer takes.
  const std::string longest(128, 'd');
  std::filesystem::create_directory(dir_ / longest);
  MakePicture("C:\\" + longest + "\\a.cbm", 66);
  WriteFile("kovashow.ini", "[Paths]\nDest=C:\\" + longest + "\n[Pictures]\na=\n");
  ReadPictureNames();
  EXPECT_EQ(Tick(), 66);

  const std::string too_long = longest + "e";
  std::filesystem::create_directory(dir_ / too_long);
  MakePicture("C:\\" + too_long + "\\a.cbm", 77);
  WriteFile("kovashow.ini", "[Paths]\nDest=C:\\" + too_long + "\n[Pictures]\na=\n");
  std::snprintf(SharedTextBuffer, kSharedTextBufferSize, "untouched");
  EXPECT_EQ(Tick(), 0);
  EXPECT_EQ(Tick(), 0) << "the same name is tried again";
  EXPECT_STREQ(SharedTextBuffer, "untouched");
  EXPECT_FALSE(Exists(too_long + "/curpic$.tmp")) << "nothing was unpacked";
}

// A small picture file can hold a bitmap larger than the saver loads: the tick unpacks it up to
// the limit once, and not again while the file stays as it is.
TEST_F(slideshow_catalogue, APictureLargerThanTheSaverLoadsIsUnpackedOnceUntilItChanges) {
  WriteFile("kovashow.ini", "[Paths]\nDest=C:\\PICS\n[Pictures]\nhuge=\n");
  std::filesystem::create_directory(dir_ / "pics");
  WriteOversizedPicture(dir_ / "pics/huge.cbm");
  ReadPictureNames();

  EXPECT_EQ(Tick(), 0);
  EXPECT_TRUE(Exists("pics/curpic$.tmp")) << "unpacked once";
  std::filesystem::remove(dir_ / "pics/curpic$.tmp");
  EXPECT_EQ(Tick(), 0);
  EXPECT_FALSE(Exists("pics/curpic$.tmp")) << "not unpacked again";
  // Changed, it is tried again.
  std::filesystem::last_write_time(dir_ / "pics/huge.cbm",
                                   std::filesystem::last_write_time(dir_ / "pics/huge.cbm") +
                                       std::chrono::seconds(1));
  EXPECT_EQ(Tick(), 0);
  EXPECT_TRUE(Exists("pics/curpic$.tmp"));
}

// The list of names holds 900 bytes: the names that fit whole, each with its NUL, before the
// list's final NUL.
TEST_F(slideshow_catalogue, TheNameListHolds900Bytes) {
  std::string catalogue = "[Pictures]\n";
  for (char letter = 'a'; letter <= 'i'; ++letter) catalogue += std::string(111, letter) + "=\n";
  WriteFile("kovashow.ini", catalogue);
  ReadPictureNames();
  int names = 0;
  for (const char* name = PictureNames; *name != '\0'; name += std::strlen(name) + 1) ++names;
  EXPECT_EQ(names, 8) << "eight names of 112 bytes fit in 899, a ninth does not";
  EXPECT_EQ(std::string(PictureNames + 7 * 112), std::string(111, 'h'));
}

// A directory short enough for its own buffer can still, with a long name, make a picture path
// longer than the 1024-byte buffer holds: that picture is not unpacked either.
TEST_F(slideshow_catalogue, APicturePathTooLongForItsBufferFailsTheLoad) {
  const std::string directory = "C:\\" + std::string(128, 'd');  // 131 characters
  struct Case {
    std::size_t name_length;
    bool fits;
  };
  const Case cases[] = {{887, true}, {888, false}};  // 131 + 5 + 887 = 1023, the buffer's most
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name_length);
    WriteFile("kovashow.ini",
              "[Paths]\nDest=" + directory + "\n[Pictures]\n" + std::string(c.name_length, 'n') + "=\n");
    ReadPictureNames();
    std::snprintf(SharedTextBuffer, kSharedTextBufferSize, "untouched");
    EXPECT_EQ(Tick(), 0);
    EXPECT_EQ(std::strlen(SharedTextBuffer), c.fits ? 1023u : 9u);
  }
}

TEST_F(slideshow_catalogue, AnEmptyCatalogue) {
  ReadPictureNames();
  EXPECT_EQ(PictureNames[0], '\0');
  EXPECT_EQ(Ticks(2), (std::vector<int>{0, 0}));
  EXPECT_STREQ(SharedTextBuffer, "\\.cbm");
  MakePicture("\\.cbm", 88);  // a picture file with an empty name is found and shown
  EXPECT_EQ(Tick(), 88);
  EXPECT_EQ(PictureCursor, PictureNames) << "advancing on the end of the list stays there";
}

}  // namespace
