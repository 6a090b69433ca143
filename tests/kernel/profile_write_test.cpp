// Writing profile files: only the written line changes, files, sections and keys are made as
// needed, and no write leaves a half-written or wrongly readable file.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/kernel.h"
#include "tests/support/temp_windows_directory.h"

namespace {

// Writes single entries into INI files and compares the whole file afterwards, byte for byte, so
// that damage to neighbouring lines, comments or line ends shows. Further tests look at what
// surrounds the text: permissions, symbolic links, leftover temporary files and the spelling of
// file names. Others pass names, values or targets that must be refused, and check that a refusal
// leaves the directory or file as it was.
class kernel_profile_write : public TempWindowsDirectory {};

TEST_F(kernel_profile_write, ChangesOnlyItsOwnLine) {
  const std::string before =
      "; settings of the saver\r\n"
      "[Zentor Screen Saver]\r\n"
      "  Speed = 50\r\n"
      "\r\n"
      "; keep me\r\n"
      "Show Text=1\r\n"
      "[ScreenSaver]\r\n"
      "Password=\xA4X!\r\n";
  WriteFile("control.ini", before);
  ASSERT_TRUE(WritePrivateProfileString("zentor screen saver", "SPEED", "7", "control.ini"));
  std::string expected = before;
  // The old entry "  Speed = 50" is 12 characters long. It is replaced whole, so its indent and
  // the blanks around '=' go, while the line end after it stays. The key remains Speed although
  // the call said SPEED.
  expected.replace(expected.find("  Speed = 50"), 12, "Speed=7");
  EXPECT_EQ(ReadFile("control.ini"), expected) << "the key keeps the file's spelling";
}

TEST_F(kernel_profile_write, AddsKeysAndSectionsWithTheFilesLineEnds) {
  struct Case {
    std::string before;
    LPCSTR section;
    LPCSTR key;
    std::string after;
  };
  // New lines take the line end the file already uses, and an empty file gets a plain LF. A last
  // line without an end is given one first, so that the new entry does not run into it.
  const Case cases[] = {
      // A new key goes after the section's last entry, before blank lines and comments.
      {"[a]\nx=1\n\n; note\n[b]\ny=2\n", "a", "new", "[a]\nx=1\nnew=v\n\n; note\n[b]\ny=2\n"},
      {"[a]\r\nx=1\r\n", "a", "new", "[a]\r\nx=1\r\nnew=v\r\n"},
      {"[a]\r\n", "a", "new", "[a]\r\nnew=v\r\n"},
      // A new section goes at the end, after a blank line.
      {"[a]\r\nx=1\r\n", "b", "new", "[a]\r\nx=1\r\n\r\n[b]\r\nnew=v\r\n"},
      {"[a]\nx=1", "b", "new", "[a]\nx=1\n\n[b]\nnew=v\n"},
      {"[a]\nx=1", "a", "new", "[a]\nx=1\nnew=v\n"},
      {"", "a", "new", "[a]\nnew=v\n"},
  };
  for (const Case& c : cases) {
    WriteFile("add.ini", c.before);
    ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, "v", "add.ini"));
    EXPECT_EQ(ReadFile("add.ini"), c.after) << c.before;
  }
}

TEST_F(kernel_profile_write, DeletesKeysAndSections) {
  WriteFile("del.ini", "[a]\nx=1\ny=2\n[b]\nz=3\n[c]\nw=4\n");
  ASSERT_TRUE(WritePrivateProfileString("a", "x", nullptr, "del.ini"));
  // A null key deletes the whole section, header included; a null value with a key, as above,
  // deletes just that entry.
  ASSERT_TRUE(WritePrivateProfileString("b", nullptr, nullptr, "del.ini"));
  // Deleting a key that is not there succeeds and leaves its section alone.
  ASSERT_TRUE(WritePrivateProfileString("c", "missing", nullptr, "del.ini"));
  EXPECT_EQ(ReadFile("del.ini"), "[a]\ny=2\n[c]\nw=4\n");
  ASSERT_TRUE(WritePrivateProfileString("a", "x", nullptr, "never.ini"));
  EXPECT_FALSE(Exists("never.ini")) << "deleting from a missing file creates nothing";
}

TEST_F(kernel_profile_write, WrittenValuesReadBack) {
  ASSERT_TRUE(WritePrivateProfileString("ScreenSaver", "Password", "\xA4;X=\"", "control.ini"));
  // Replaces the value written just before, so the read below can tell an emptied entry from a
  // deleted one, which would give "default".
  ASSERT_TRUE(WritePrivateProfileString("ScreenSaver", "Password", "", "control.ini"));
  // Filled beforehand, so an empty result proves that the call wrote to the buffer.
  char buffer[21] = "not cleared";
  GetPrivateProfileString("ScreenSaver", "Password", "default", buffer, 21, "control.ini");
  EXPECT_STREQ(buffer, "") << "an empty value is a value, not a missing key";
  ASSERT_TRUE(WriteProfileString("Windows", "ScreenSaveTimeOut", "600"));
  EXPECT_EQ(GetProfileInt("Windows", "ScreenSaveTimeOut", 0), 600);
}

TEST_F(kernel_profile_write, NewFilesAreOwnerOnlyAndExistingOnesKeepTheirPermissions) {
  ASSERT_TRUE(WritePrivateProfileString("ScreenSaver", "Password", "X", "control.ini"));
  // A file made by the call is readable and writable by its owner alone.
  EXPECT_EQ(Permissions("control.ini"), 0600u);
  WriteFile("shared.ini", "[a]\nx=1\n");
  // The mode is set explicitly, because the one a new file gets depends on the umask. It differs
  // from 0600, so the check below shows that an existing mode is kept and not reset.
  ASSERT_EQ(chmod(PathOf("shared.ini").c_str(), 0644), 0);
  ASSERT_TRUE(WritePrivateProfileString("a", "x", "2", "shared.ini"));
  EXPECT_EQ(Permissions("shared.ini"), 0644u);
  // The two entries are control.ini and shared.ini.
  EXPECT_EQ(EntryCount(), 2u) << "no temporary file is left beside them";
}

TEST_F(kernel_profile_write, FoundWithoutRegardToCaseAndThroughLinks) {
  WriteFile("SYSTEM.INI", "[boot]\nshell=progman.exe\n");
  ASSERT_TRUE(WritePrivateProfileString("Boot", "SCRNSAVE.EXE", "C:\\KOVASHOW.SCR", "System.ini"));
  // The entry joins the existing [boot] section. A key that is new to the file takes the caller's
  // spelling, since there is none to keep.
  EXPECT_EQ(ReadFile("SYSTEM.INI"), "[boot]\nshell=progman.exe\nSCRNSAVE.EXE=C:\\KOVASHOW.SCR\n");
  EXPECT_FALSE(Exists("System.ini"));

  WriteFile("real/linked.ini", "[a]\nx=1\n");
  ASSERT_EQ(symlink(PathOf("real/linked.ini").c_str(), PathOf("link.ini").c_str()), 0);
  ASSERT_TRUE(WritePrivateProfileString("a", "x", "2", "link.ini"));
  // The write has to reach the file the link points to. Replacing the link itself would leave the
  // real file with its old value.
  EXPECT_TRUE(std::filesystem::is_symlink(PathOf("link.ini")));
  EXPECT_EQ(ReadFile("real/linked.ini"), "[a]\nx=2\n");
}

TEST_F(kernel_profile_write, RefusesWhatWouldNotReadBackAsWritten) {
  const std::string before = "[Boot]\nSCRNSAVE.EXE=c:\\kovashow.scr\n";
  WriteFile("system.ini", before);
  struct Case {
    LPCSTR section;
    LPCSTR key;
    LPCSTR value;
  };
  const Case refused[] = {
      {"Boot", "x", "1\n[Boot]\nSCRNSAVE.EXE=elsewhere"},  // a value may not add lines
      {"Boot", "x", "1\r"},
      {"Boot", "a=b", "1"},  // would read back as key "a"
      {"Boot", "; c", "1"},  // would read back as a comment
      {"Boot", "[x]", "1"},  // would read back as a section
      {"Boot", "   ", "1"},
      {"Bo]ot", "x", "1"},
      {"Boot\n", "x", "1"},
      {nullptr, "x", "1"},
  };
  for (const Case& c : refused) {
    // The key and value are tested for null before printing because one case has a null section
    // and streaming a null string is undefined.
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "system.ini"))
        << (c.key != nullptr ? c.key : "") << " = " << (c.value != nullptr ? c.value : "");
  }
  // One comparison after the loop covers all the cases, as a change made by an earlier one would
  // still be there.
  EXPECT_EQ(ReadFile("system.ini"), before);
}

TEST_F(kernel_profile_write, NeverReplacesAFileItCannotRead) {
  // A directory where the file should be: it exists but cannot be read as a file.
  std::filesystem::create_directory(PathOf("control.ini"));
  EXPECT_FALSE(WritePrivateProfileString("a", "x", "1", "control.ini"));
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("control.ini")));
  // The directory is still the single entry, so the refused write left no temporary file behind.
  EXPECT_EQ(EntryCount(), 1u);
  // A missing parent directory is not created: the write fails and the entry count stays at one.
  EXPECT_FALSE(WritePrivateProfileString("a", "x", "1", "C:\\missing dir\\x.ini"));
  EXPECT_EQ(EntryCount(), 1u);
}

}  // namespace
