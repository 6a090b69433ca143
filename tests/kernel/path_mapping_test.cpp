// Paths in the system's form mapped onto this machine, and where the Windows directory is.
#include <string>

#include "platform/kernel.h"
#include "platform/kernel/path_mapping.h"
#include "platform/mapped_stream.h"
#include "tests/support/temp_windows_directory.h"

namespace {

// Maps DOS-style paths into a temporary Windows directory, then opens files and streams through
// the same mapping. The base fixture supplies the directory and the helpers that fill it; the
// tests add subdirectories, a win.ini or environment variables to steer the mapping. Environment
// variables and the working directory belong to the whole process, so the order in which they are
// set and put back matters.
class kernel_path_mapping : public TempWindowsDirectory {};

TEST_F(kernel_path_mapping, SystemPathsStayInsideTheConfiguredPlaces) {
  // These directories must exist before mapping: a component found on disk takes the disk's
  // spelling, so PICS becomes Pics, while one that is not found keeps the spelling it was given,
  // as harbour.cbm does.
  std::filesystem::create_directories(dir_ / "Pics" / "Old");
  const std::string w = dir_.string();
  struct Case {
    LPCSTR path;
    std::string expected;
  };
  const Case cases[] = {
      {"control.ini", w + "/control.ini"},
      {"C:\\PICS\\harbour.cbm", w + "/Pics/harbour.cbm"},   // drive root, case found
      {"c:\\pics\\old\\x.cbm", w + "/Pics/Old/x.cbm"},
      {"C:\\PICS\\\\curpic$.tmp", w + "/Pics/curpic$.tmp"},  // doubled backslash
      {"C:pics\\x", w + "/Pics/x"},
      {"\\curpic$.tmp", w + "/curpic$.tmp"},  // a missing "Dest": not this machine's root
      {"\\.cbm", w + "/.cbm"},
      {"PICS/mixed\\seps", w + "/Pics/mixed/seps"},
      {"C:\\..\\..\\etc\\passwd", w + "/etc/passwd"},  // ".." stops at the drive root
      {"..\\..\\x", w + "/x"},
      {".\\pics\\.\\a", w + "/Pics/a"},
      {"/tmp/kovashow-elsewhere/a.cbm", "/tmp/kovashow-elsewhere/a.cbm"},  // this machine's own
      {"", w},
  };
  // The path itself is printed on failure, since the cases share one line.
  for (const Case& c : cases) EXPECT_EQ(MapSystemPath(c.path), c.expected) << c.path;
  EXPECT_EQ(MapSystemPath(nullptr), "");
}

TEST_F(kernel_path_mapping, DriveRootsNamedInWinIni) {
  const std::filesystem::path d_root = dir_ / "drive d";
  std::filesystem::create_directories(d_root / "Pictures");
  // The value for D ends in a slash, yet the mapped paths below contain no doubled one. E has a
  // relative root, which is ignored.
  WriteFile("win.ini", "[Drives]\nD=" + d_root.string() + "/\nE=relative/is/ignored\n");
  EXPECT_EQ(MapSystemPath("D:\\PICTURES\\a.cbm"), (d_root / "Pictures" / "a.cbm").string());
  // As on drive C, ".." cannot climb above the drive's root, so this stays directly under the root
  // of D.
  EXPECT_EQ(MapSystemPath("d:\\..\\a"), (d_root / "a").string());
  // With its root ignored, E falls back to the Windows directory, just as the unlisted drive C
  // does.
  EXPECT_EQ(MapSystemPath("E:\\a"), (dir_ / "a").string());
  EXPECT_EQ(MapSystemPath("C:\\a"), (dir_ / "a").string());
}

TEST_F(kernel_path_mapping, WindowsDirectoryFromTheEnvironment) {
  char buffer[512];
  const std::string nested = (dir_ / "made" / "here").string();
  setenv("KOVASHOW_WINDIR", nested.c_str(), 1);
  // On success the result is the length without the NUL. When the buffer is too small, as with 4
  // below, it is the size needed, NUL included, so a caller tells the cases apart by comparing
  // with the size it passed.
  EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), nested.size());
  EXPECT_EQ(std::string(buffer), nested);
  EXPECT_TRUE(std::filesystem::is_directory(nested)) << "created when first needed";
  EXPECT_EQ(GetWindowsDirectory(buffer, 4), nested.size() + 1) << "the size it needs";

  // A relative directory is taken from the working directory and given out absolute.
  const std::filesystem::path started_in = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  setenv("KOVASHOW_WINDIR", "relative/windir", 1);
  GetWindowsDirectory(buffer, sizeof buffer);
  // The working directory is put back before the checks, so a failing one cannot leave later tests
  // running inside a temporary directory.
  std::filesystem::current_path(started_in);
  // The working directory is reported with links resolved, so the expected path starts from the
  // canonical form of the temporary directory.
  EXPECT_EQ(std::string(buffer), (std::filesystem::canonical(dir_) / "relative" / "windir").string());
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "relative" / "windir"));

  const std::string saved_home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  // With this variable gone the search falls back to XDG_CONFIG_HOME and, if that is unset or
  // relative, to .config under HOME. HOME is saved first because the test overwrites it.
  unsetenv("KOVASHOW_WINDIR");
  setenv("XDG_CONFIG_HOME", (dir_ / "xdg").c_str(), 1);
  EXPECT_EQ(MapSystemPath("a.ini"), (dir_ / "xdg" / "kovashow" / "a.ini").string());
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  setenv("HOME", (dir_ / "home").c_str(), 1);
  EXPECT_EQ(MapSystemPath("a.ini"), (dir_ / "home" / ".config" / "kovashow" / "a.ini").string());
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", saved_home.c_str(), 1);
}

TEST_F(kernel_path_mapping, FilesAndStreamsOpenThroughTheMapping) {
  WriteFile("PICS/Harbour.CBM", "0123456789");
  const HFILE file = _lopen("C:\\pics\\harbour.cbm", OF_READ | OF_SHARE_DENY_WRITE);
  ASSERT_NE(file, HFILE_ERROR);
  char buffer[8] = {};
  EXPECT_EQ(_lread(file, buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  // The file holds ten bytes: four were read above, so asking for eight gives the remaining six,
  // and the next read gives 0. End of file is thus 0, while an error is 0xFFFF.
  EXPECT_EQ(_lread(file, buffer, 8), 6u) << "a short read at the end of the file";
  EXPECT_EQ(_lread(file, buffer, 8), 0u);
  EXPECT_EQ(_lclose(file), 0);
  EXPECT_EQ(_lread(file, buffer, 1), 0xFFFFu) << "a closed handle";
  EXPECT_EQ(_lclose(file), HFILE_ERROR);
  EXPECT_EQ(_lopen("C:\\pics\\missing.cbm", OF_READ), HFILE_ERROR);

  std::FILE* stream = OpenMappedStream("c:\\PICS\\HARBOUR.cbm", "rb");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(std::fgetc(stream), '0');
  std::fclose(stream);
  // The leading backslash means the Windows directory, and PICS already exists there from the file
  // written above, so the stream can create its file.
  std::FILE* created = OpenMappedStream("\\PICS\\curpic$.tmp", "wb");
  ASSERT_NE(created, nullptr);
  std::fclose(created);
  EXPECT_TRUE(Exists("PICS/curpic$.tmp"));
}

}  // namespace
