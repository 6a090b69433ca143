// What kovashow-idle reads from the Windows directory, and the program a saver value names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/idle/idle_settings.h"
#include "tests/support/temp_windows_directory.h"

namespace {

namespace fs = std::filesystem;

// Checks two steps that build on each other: ReadIdleSettings gathers the settings from the ini
// files, and SaverProgram turns a saver value into the path of a program in a given directory, or
// into an empty string when it refuses. The tests write files into the fixture's temporary
// directory and ask again after each change. MakePrograms fills a directory with real executables,
// so that a refusal there is due to the value and not to a missing file.
class idle_settings : public TempWindowsDirectory {
 protected:
  // A program directory holding the executables `kovashow`, `cbmtool` and `true`.
  fs::path MakePrograms() {
    const fs::path programs = dir_ / "bin";
    fs::create_directories(programs);
    for (const char* name : {"kovashow", "cbmtool", "true"}) {
      std::ofstream(programs / name) << "#!/bin/sh\n";
      // A stream creates its file without execute permission, so the mode is set afterwards; the
      // unnamed stream has closed the file by then.
      chmod((programs / name).c_str(), 0755);
    }
    return programs;
  }
};

TEST_F(idle_settings, ReadsTheThreeSettingsWithOffAsTheDefault) {
  IdleSettings none = ReadIdleSettings();
  EXPECT_FALSE(none.active);
  EXPECT_EQ(none.timeout_seconds, 0u);
  EXPECT_EQ(none.saver_value, "");

  WriteFile("win.ini", "[Windows]\nScreenSaveActive=1\nScreenSaveTimeOut=120\n");
  // One file name is in small letters and the other in capitals, and both have to be found.
  WriteFile("SYSTEM.INI", "[boot]\nSCRNSAVE.EXE=C:\\WINDOWS\\kovashow.scr\n");
  IdleSettings set = ReadIdleSettings();
  EXPECT_TRUE(set.active);
  EXPECT_EQ(set.timeout_seconds, 120u);
  EXPECT_EQ(set.saver_value, "C:\\WINDOWS\\kovashow.scr");

  EXPECT_FALSE(set.password_protected);

  WriteFile("win.ini", "[Windows]\nScreenSaveActive=2\n");
  EXPECT_FALSE(ReadIdleSettings().active) << "only 1 turns screen saving on";

  // The flag the set-up dialog writes into the saver's own section.
  WriteFile("control.ini", "[Screen Saver.Zentor]\nPWProtected=1\n");
  // Key and value are the same as in the next file, so only the section's name can make the
  // difference.
  EXPECT_FALSE(ReadIdleSettings().password_protected) << "another saver's section";
  WriteFile("control.ini", "[Zentor Screen Saver]\nPWProtected=1\n");
  EXPECT_TRUE(ReadIdleSettings().password_protected);
}

TEST_F(idle_settings, OnlyThePackagesOwnSaverIsAProgramToStart) {
  const fs::path programs = MakePrograms();
  const std::string kovashow = (programs / "kovashow").string();
  struct Case {
    const char* value;
    std::string program;
  };
  // The directory part of a value is dropped, with either slash as separator, and one .scr ending
  // and the letters' case are ignored: "C:\WINDOWS\kovashow.scr" gives "kovashow", which is looked
  // up in the given directory. "/usr/bin/kovashow" therefore also yields the test's own file.
  // "kovashow.scr.scr" still has an ending left after one is taken off, and is refused.
  for (const Case& c : {
           Case{"C:\\WINDOWS\\kovashow.scr", kovashow},
           Case{"/home/me/.config/kovashow\\kovashow.scr", kovashow},
           Case{"KOVASHOW.SCR", kovashow},
           Case{"kovashow", kovashow},
           Case{"/usr/bin/kovashow", kovashow},
           Case{"", ""},
           Case{"C:\\WINDOWS\\", ""},
           Case{".scr", ""},
           Case{"C:\\..", ""},
           Case{"other.scr", ""},
           // Programs beside it that are not a saver.
           Case{"true", ""},
           Case{"cbmtool.scr", ""},
           Case{"C:\\WINDOWS\\cbmtool", ""},
           Case{"kovashow.scr.scr", ""},
           Case{"kovashowx.scr", ""},
       }) {
    EXPECT_EQ(SaverProgram(c.value, programs.string()), c.program) << c.value;
  }
}

TEST_F(idle_settings, TheSaverMustBeAnExecutableFile) {
  const fs::path programs = dir_ / "bin";
  fs::create_directories(programs);
  EXPECT_EQ(SaverProgram("kovashow.scr", programs.string()), "") << "no such file";
  std::ofstream(programs / "kovashow") << "#!/bin/sh\n";
  chmod((programs / "kovashow").c_str(), 0644);
  EXPECT_EQ(SaverProgram("kovashow.scr", programs.string()), "") << "not executable";
  // The file has to go first, as a directory cannot be made where a regular file of that name
  // stands.
  fs::remove(programs / "kovashow");
  // Directories normally carry execute permission too, so a check of the permission alone would
  // accept this one.
  fs::create_directories(programs / "kovashow");
  EXPECT_EQ(SaverProgram("kovashow.scr", programs.string()), "") << "a directory";
}

}  // namespace
