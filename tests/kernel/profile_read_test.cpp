// Reading profile files: values, defaults, the key list, integers, and how files are found.
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel.h"
#include "tests/support/temp_windows_directory.h"

namespace {

// Writes INI files into a temporary Windows directory and reads them back through the profile
// calls. String reads go through helpers that hand the call a buffer one byte larger than the size
// they state, so that a write past the end shows up at once, and that compare the returned length
// with what was stored. The tests then vary the file, the buffer size and the case of names, and
// check both the text and the point where it is cut.
class kernel_profile_read : public TempWindowsDirectory {
 protected:
  std::string Read(LPCSTR section, LPCSTR key, LPCSTR file, INT size = 64) {
    // The extra last byte keeps its '#' unless the call writes beyond the size it was told.
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '#');
    const INT length =
        GetPrivateProfileString(section, key, "<default>", buffer.data(), size, file);
    EXPECT_EQ(buffer[static_cast<std::size_t>(size)], '#') << "written past the buffer";
    // The result counts the characters stored after any cut, without the NUL, so it must equal
    // strlen.
    EXPECT_EQ(length, static_cast<INT>(std::strlen(buffer.data())));
    return buffer.data();
  }
};

// One file with the oddities real INI files have.
constexpr char kOddFile[] =
    "; a comment line\r\n"
    "[Saver]\r\n"
    "  Speed   =   7  \r\n"
    "Full Screen=1\r\n"
    ";Show Text=0\r\n"
    "   ; indented comment=9\r\n"
    "Equation=a=b\r\n"
    "Quoted=\"kept as it is\"\r\n"
    "Semicolon=one;two\r\n"
    "Accented=\xE9t\xE9\r\n"
    "Empty=\r\n"
    "not an entry\r\n"
    "\r\n"
    "  [ spaced section ]  \r\n"
    "key=spaced\r\n"
    "[saver]\r\n"
    "Speed=99\r\n"
    "Only In Second=x\r\n"
    "[Last]\n"
    "mixed=lf line in a crlf file\n"
    "tail=no line end";

TEST_F(kernel_profile_read, ValuesOfAnOddFile) {
  WriteFile("odd.ini", kOddFile);
  struct Case {
    LPCSTR section;
    LPCSTR key;
    std::string expected;
  };
  // Lookup ignores case, so the file's [Saver] and [saver] are like sections: Speed gives 7 from
  // the first, never 99 from the second, and a key present only in the second yields the default.
  const Case cases[] = {
      {"Saver", "Speed", "7"},                       // blanks around key and value
      {"SAVER", "speed", "7"},                       // case of section and key
      {"Saver", "Full Screen", "1"},                 // blank inside a key
      {"Saver", "Show Text", "<default>"},           // commented out
      {"Saver", "; indented comment", "<default>"},  // comment, even indented
      {"Saver", "Equation", "a=b"},                  // first '=' splits
      {"Saver", "Quoted", "\"kept as it is\""},      // quotes stay
      {"Saver", "Semicolon", "one;two"},             // no comments inside values
      {"Saver", "Accented", "\xE9t\xE9"},            // bytes above 127 pass through
      {"Saver", "Empty", ""},                        // present but empty: not the default
      {"Saver", "not an entry", "<default>"},
      {"Saver", "Only In Second", "<default>"},      // the first of two like sections counts
      {"spaced section", "key", "spaced"},
      {"Last", "mixed", "lf line in a crlf file"},
      {"Last", "tail", "no line end"},
      {"Missing", "Speed", "<default>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.section, c.key, "odd.ini"), c.expected) << c.section << "/" << c.key;
  }
}

TEST_F(kernel_profile_read, MissingFileAndNullDefault) {
  EXPECT_EQ(Read("Saver", "Speed", "absent.ini"), "<default>");
  char buffer[8] = "xxxxxxx";
  // A null default counts as an empty string, so the buffer is overwritten with just a NUL and the
  // length is 0.
  EXPECT_EQ(GetPrivateProfileString("Saver", "Speed", nullptr, buffer, 8, "absent.ini"), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_FALSE(Exists("absent.ini")) << "reading must not create the file";
}

TEST_F(kernel_profile_read, LongValuesAreCutToTheBuffer) {
  WriteFile("long.ini", "[s]\nk=" + std::string(300, 'v') + "\n");
  // One byte of the size goes to the NUL: 21 leaves room for 20 characters, and 1 leaves room for
  // none.
  EXPECT_EQ(Read("s", "k", "long.ini", 21), std::string(20, 'v'));
  EXPECT_EQ(Read("s", "k", "long.ini", 1), "");
  EXPECT_EQ(Read("s", "missing", "long.ini", 4), "<de");  // the default is cut as well
}

// The key list as a vector, checking its two terminating NULs.
std::vector<std::string> KeyList(LPCSTR section, INT size, INT* length = nullptr) {
  std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '#');
  const INT got = GetPrivateProfileString(section, nullptr, "ignored", buffer.data(), size,
                                          "list.ini");
  if (length != nullptr) *length = got;
  EXPECT_EQ(buffer[static_cast<std::size_t>(size)], '#') << "written past the buffer";
  std::vector<std::string> names;
  std::size_t at = 0;
  // Names lie one after another, each with its own NUL, and an empty name ends the list. With no
  // names the first byte is already NUL and the loop does not run.
  while (buffer[at] != '\0') {
    names.emplace_back(buffer.data() + at);
    at += names.back().size() + 1;
  }
  // The returned length includes the NUL after each name but not the final one, which is exactly
  // where the walk stops.
  EXPECT_EQ(static_cast<INT>(at), got);
  return names;
}

TEST_F(kernel_profile_read, KeyListInFileOrder) {
  WriteFile("list.ini",
            "[Pictures]\n"
            "harbour=The harbour\n"
            "; skipped=comment\n"
            "  Mill  = The mill\n"
            "\n"
            "tower=\n"
            "[Other]\n"
            "x=1\n");
  using Names = std::vector<std::string>;
  INT length = 0;
  EXPECT_EQ(KeyList("pictures", 900, &length), (Names{"harbour", "Mill", "tower"}));
  // harbour, Mill and tower take 8, 5 and 6 bytes with their NULs, 19 together. The commented line
  // is left out, while tower is listed although its value is empty.
  EXPECT_EQ(length, 19);
  EXPECT_EQ(KeyList("Missing", 900), Names{});
  // "harbour\0Mill\0" takes 13 bytes; the second NUL needs one more.
  EXPECT_EQ(KeyList("Pictures", 14), (Names{"harbour", "Mill"}));
  // Both names would fit in 13 bytes, but the closing NUL would not, so Mill is dropped and the
  // list ends after harbour.
  EXPECT_EQ(KeyList("Pictures", 13), (Names{"harbour"})) << "a cut name is left out whole";
  EXPECT_EQ(KeyList("Pictures", 1), Names{});
}

TEST_F(kernel_profile_read, IntegersAreUnsigned16BitReadingsOfLeadingDigits) {
  WriteFile("int.ini",
            "[n]\n"
            "plain=42\nmax=65535\nwrap=65536\nbig=70000\ntrailing=12 seconds\n"
            "word=abc\nnegative=-5\nempty=\nblanks=   8   \n");
  struct Case {
    LPCSTR key;
    INT default_value;
    UINT expected;
  };
  // Values are kept to 16 bits: 65536 wraps to 0 and 70000 to 70000 - 65536 = 4464. A value
  // without leading digits, such as "abc" or "-5", reads as 0, whereas an empty or missing one
  // gives the default. The default is narrowed too, so -1 comes back as 65535.
  const Case cases[] = {
      {"plain", 1, 42},   {"max", 1, 65535}, {"wrap", 1, 0},     {"big", 1, 4464},
      {"trailing", 1, 12}, {"word", 1, 0},   {"negative", 1, 0}, {"empty", 9, 9},
      {"blanks", 1, 8},   {"missing", 50, 50}, {"missing", -1, 65535},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetPrivateProfileInt("n", c.key, c.default_value, "int.ini"), c.expected) << c.key;
  }
}

TEST_F(kernel_profile_read, FilesAreFoundWithoutRegardToCase) {
  WriteFile("SYSTEM.INI", "[Boot]\nSCRNSAVE.EXE=c:\\kovashow.scr\n");
  EXPECT_EQ(Read("boot", "scrnsave.exe", "System.ini"), "c:\\kovashow.scr");
  WriteFile("WIN.INI", "[Windows]\nScreenSaveTimeOut=120\n");
  char buffer[20];
  // This call takes no file name: it reads win.ini, found here although it is stored as WIN.INI.
  // The result 3 is the length of "120", not its value.
  EXPECT_EQ(GetProfileString("windows", "screensavetimeout", "300", buffer, 20), 3);
  EXPECT_STREQ(buffer, "120");
  EXPECT_EQ(GetProfileInt("Windows", "ScreenSaveTimeOut", 0), 120);
}

}  // namespace
