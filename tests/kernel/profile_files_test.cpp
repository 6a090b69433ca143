// Settings files as another program or user may leave them: special files in their place, files
// too large to read, files that change or turn unreadable while the saver runs, and the
// temporary files of a save that was killed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/kernel.h"
#include "platform/kernel/profile_files.h"
#include "tests/support/temp_windows_directory.h"

namespace {

namespace fs = std::filesystem;

class kernel_profile_files : public TempWindowsDirectory {
 protected:
  std::string Value(LPCSTR file, LPCSTR key = "k") {
    char buffer[64];
    GetPrivateProfileString("s", key, "<default>", buffer, sizeof buffer, file);
    return buffer;
  }

  // Sets the file's modification time `seconds_ago` seconds back (to a second exactly).
  void Age(const std::string& name, int seconds_ago) {
    const timespec when{std::time(nullptr) - seconds_ago, 0};
    const timespec times[2] = {when, when};
    ASSERT_EQ(utimensat(AT_FDCWD, PathOf(name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  }
};

TEST_F(kernel_profile_files, SpecialFilesInPlaceOfASettingsFileNeitherBlockNorRead) {
  alarm(20);  // an open that blocks on the FIFO ends the test instead of hanging it
  struct Case {
    const char* what;
    std::function<void(const std::string&)> plant;
    int error;
  };
  const Case cases[] = {
      {"FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, EINVAL},
      {"directory", [](const std::string& path) { fs::create_directory(path); }, EISDIR},
      {"link to a device", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
       EINVAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(PathOf("control.ini"));
    c.plant(PathOf("control.ini"));
    EXPECT_EQ(Value("control.ini"), "<default>");
    errno = 0;
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "control.ini"));
    EXPECT_EQ(errno, c.error);
    EXPECT_EQ(_lopen("control.ini", OF_READ), HFILE_ERROR);
  }
  alarm(0);
}

TEST_F(kernel_profile_files, AFileOverTheLimitIsNeitherReadNorGrownPastIt) {
  const std::string head = "[s]\nk=1\n";
  WriteFile("at.ini", head + std::string(kProfileSizeLimit - head.size(), ';'));
  WriteFile("over.ini", head + std::string(kProfileSizeLimit - head.size() + 1, ';'));
  EXPECT_EQ(Value("at.ini"), "1");
  EXPECT_EQ(Value("over.ini"), "<default>");

  const std::string before = ReadFile("over.ini");
  errno = 0;
  EXPECT_FALSE(WritePrivateProfileString("s", "k", "2", "over.ini"));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(ReadFile("over.ini"), before) << "a file not read whole is never rewritten";
  EXPECT_FALSE(WritePrivateProfileString("s", "new", "x", "at.ini")) << "it would pass the limit";
  EXPECT_EQ(errno, EFBIG);
}

// A protected saver must not read a control.ini that turned unreadable as "no protection": such
// a file reads as it read last. One that was deleted from its directory reads as missing.
TEST_F(kernel_profile_files, AFileThatTurnsUnreadableReadsAsItReadLast) {
  WriteFile("control.ini", "[s]\nk=1\n");
  EXPECT_EQ(Value("control.ini"), "1");
  fs::remove(PathOf("control.ini"));
  fs::create_directory(PathOf("control.ini"));  // there, but no file to read
  EXPECT_EQ(Value("control.ini"), "1");
  EXPECT_FALSE(WritePrivateProfileString("s", "k", "2", "control.ini"));
  fs::remove(PathOf("control.ini"));
  EXPECT_EQ(Value("control.ini"), "<default>") << "a file deleted from its directory is gone";

  // A directory that went away with the file (a network home unmounted) says nothing of it.
  WriteFile("home/control.ini", "[s]\nk=1\n");
  EXPECT_EQ(Value("home\\control.ini"), "1");
  fs::remove_all(PathOf("home"));
  EXPECT_EQ(Value("home\\control.ini"), "1");

  fs::create_directory(PathOf("never.ini"));
  EXPECT_EQ(Value("never.ini"), "<default>") << "a file never read reads as empty";
}

TEST_F(kernel_profile_files, AKeptFileIsReadAgainWhenItChanges) {
  WriteFile("a.ini", "[s]\nk=1\n");
  Age("a.ini", 3600);
  EXPECT_EQ(Value("a.ini"), "1");
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* value;
  };
  const Case cases[] = {
      // Size, modification time and inode alike: the change time tells.
      {"same size and time", [&] { WriteFile("a.ini", "[s]\nk=9\n"); Age("a.ini", 3600); }, "9"},
      {"rewritten in place, a second newer", [&] { WriteFile("a.ini", "[s]\nk=2\n"); Age("a.ini", 3599); }, "2"},
      {"rewritten in place, longer", [&] { WriteFile("a.ini", "[s]\nk=33\n"); Age("a.ini", 3599); }, "33"},
      {"replaced by another file of the same time",
       [&] {
         WriteFile("b.ini", "[s]\nk=4\n");
         Age("b.ini", 3599);
         fs::rename(PathOf("b.ini"), PathOf("a.ini"));
       },
       "4"},
      {"changed just now, within the timestamp's granularity",
       [&] { WriteFile("a.ini", "[s]\nk=5\n"); }, "5"},
      {"and again at once", [&] { WriteFile("a.ini", "[s]\nk=6\n"); }, "6"},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(Value("a.ini"), c.value) << c.what;
  }
}

TEST_F(kernel_profile_files, ASaveRemovesTheTemporaryFilesOfKilledSaves) {
  WriteFile("control.ini", "[s]\nk=1\n");
  struct Case {
    const char* name;
    int age_seconds;
    bool removed;
  };
  const Case cases[] = {
      {".control.ini.AbC123", 120, true},   // left by a save killed two minutes ago
      {".control.ini.XyZ789", 0, false},    // another save may be writing it now
      {".win.ini.AbC123", 120, false},      // another file's
      {".control.ini.AbC12", 120, false},   // not our naming
      {"control.ini.AbC123", 120, false},
  };
  for (const Case& c : cases) {
    WriteFile(c.name, "partial");
    Age(c.name, c.age_seconds);
  }
  ASSERT_TRUE(WritePrivateProfileString("s", "k", "2", "control.ini"));
  for (const Case& c : cases) EXPECT_EQ(Exists(c.name), !c.removed) << c.name;
  EXPECT_EQ(Value("control.ini"), "2");
}

}  // namespace
