// UTF-8 profile files: the conversion to the 8-bit ANSI set with its closest letters, and the
// profile reads and writes of a file that a modern editor saved.
#include <string>

#include "platform/kernel.h"
#include "platform/kernel/utf8_text.h"
#include "tests/support/temp_windows_directory.h"

namespace {

TEST(kernel_utf8_text, CharactersTheSetLacksBecomeTheirClosestLetters) {
  struct Case {
    const char* utf8;
    const char* ansi;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"Marienk\xC3\xA4"
       "fer",
       "Marienk\xE4"
       "fer"},  // in the set
      {"\xE2\x82\xAC 5 \xE2\x80\x93 \xC5\x92uvre",
       "\x80 5 \x96 \x8Cuvre"},  // the page's own 0x80-0x9F
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "L\xF3"
       "dz"},                                            // Łódź
      {"\xC5\x90rs\xC3\xA9g \xC5\x91z", "Ors\xE9g oz"},  // Őrség őz
      {"\xC8\x98"
       "tef\xC4\x83"
       "n",
       "Stefan"},                   // Ștefăn
      {"\xC4\xB2ssel", "IJssel"},   // one character, two letters
      {"Vi\xE1\xBB\x87t", "Viet"},  // Việt
      {"Cafe\xCC\x81", "Cafe"},     // a combining accent is dropped
      {"a\xE2\x80\x8B"
       "b",
       "ab"},                                    // so is a zero-width space
      {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},        // no letter of the set is near
      {"\xEF\xBB\xBF[Pictures]", "[Pictures]"},  // the byte-order mark goes
      {"caf\xE9", "caf\xE9"},                    // a byte that is no UTF-8 stays
  };
  for (const Case& c : cases) EXPECT_EQ(AnsiFromUtf8Closest(c.utf8), c.ansi) << c.utf8;
}

TEST(kernel_utf8_text, OnlyValidUtf8BeyondAsciiReadsAsUtf8) {
  EXPECT_FALSE(ReadsAsUtf8("[Pictures]\nharbour=Harbour\n"));
  EXPECT_TRUE(
      ReadsAsUtf8("a=Marienk\xC3\xA4"
                  "fer\n"));
  EXPECT_TRUE(
      ReadsAsUtf8("\xEF\xBB\xBF"
                  "a=b\n"));
  EXPECT_FALSE(
      ReadsAsUtf8("a=Marienk\xE4"
                  "fer\n"));                           // ANSI
  EXPECT_FALSE(ReadsAsUtf8("a=\xC3\xA4 and \xE4\n"));  // mixed: not valid UTF-8
  EXPECT_FALSE(ReadsAsUtf8("a=\xED\xA0\x80\n"));       // a surrogate
  EXPECT_FALSE(ReadsAsUtf8("a=\xC0\xAF\n"));           // an overlong form
  EXPECT_EQ(Utf8FromAnsi("\x80 \xE4"), "\xE2\x82\xAC \xC3\xA4");
}

class kernel_utf8_profile : public TempWindowsDirectory {
 protected:
  std::string Read(LPCSTR section, LPCSTR key) {
    char buffer[128];
    GetPrivateProfileString(section, key, "<default>", buffer, sizeof buffer, "kovashow.ini");
    return buffer;
  }
};

TEST_F(kernel_utf8_profile, AUtf8FileReadsInAnsiAndStaysUtf8WhenWritten) {
  for (const bool mark : {false, true}) {
    const std::string bom = mark ? "\xEF\xBB\xBF" : "";
    WriteFile("kovashow.ini", bom +
                                  "[Pictures]\r\nbug=Marienk\xC3\xA4"
                                  "fer\r\ncity=\xC5\x81\xC3\xB3"
                                  "d\xC5\xBA\r\n");
    EXPECT_EQ(Read("Pictures", "bug"),
              "Marienk\xE4"
              "fer")
        << mark;
    EXPECT_EQ(Read("Pictures", "city"),
              "L\xF3"
              "dz")
        << mark;
    ASSERT_TRUE(WritePrivateProfileString("Pictures", "tree", "Gr\xFCn", "kovashow.ini"));
    EXPECT_EQ(ReadFile("kovashow.ini"), bom +
                                            "[Pictures]\r\nbug=Marienk\xC3\xA4"
                                            "fer\r\ncity=\xC5\x81\xC3\xB3"
                                            "d\xC5\xBA\r\ntree=Gr\xC3\xBCn\r\n")
        << mark;
  }
  // The platform's own settings files are always in the 8-bit set: a scrambled password may be
  // any bytes, valid UTF-8 among them.
  struct Own {
    const char* named;    // as the caller names it
    const char* on_disk;  // the file in the Windows directory
  };
  for (const Own& own : {Own{"control.ini", "control.ini"}, Own{"WIN.INI", "WIN.INI"},
                         Own{"C:\\System.ini", "System.ini"}}) {
    WriteFile(own.on_disk, "[ScreenSaver]\nPassword=\xC3\xA9\xC5\x81\n");
    char buffer[16];
    GetPrivateProfileString("ScreenSaver", "Password", "", buffer, sizeof buffer, own.named);
    EXPECT_STREQ(buffer, "\xC3\xA9\xC5\x81") << own.named;
    ASSERT_TRUE(WritePrivateProfileString("ScreenSaver", "Other", "\xE9", own.named));
    EXPECT_NE(ReadFile(own.on_disk).find("Other=\xE9\n"), std::string::npos) << own.named;
  }
  // A file in the 8-bit set reads and is written as it stands.
  WriteFile("kovashow.ini",
            "[Pictures]\nbug=Marienk\xE4"
            "fer\n");
  EXPECT_EQ(Read("Pictures", "bug"),
            "Marienk\xE4"
            "fer");
  ASSERT_TRUE(WritePrivateProfileString("Pictures", "tree", "Gr\xFCn", "kovashow.ini"));
  EXPECT_EQ(ReadFile("kovashow.ini"),
            "[Pictures]\nbug=Marienk\xE4"
            "fer\ntree=Gr\xFCn\n");
}

}  // namespace
