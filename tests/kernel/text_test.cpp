// Texts of the 8-bit ANSI set: case, comparison, bounded formatted printing, and UTF-8 text
// taken into the set.
#include <cstring>
#include <string>

#include "platform/kernel.h"
#include "platform/kernel/ansi_charset.h"
#include <gtest/gtest.h>

namespace {

TEST(kernel_text, AnsiUpperMapsSmallLettersOnly) {
  struct Case {
    unsigned char in;
    unsigned char out;
  };
  const Case cases[] = {
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'`', '`'},   {'{', '{'},   {'1', '1'},
      {0xDF, 0xDF},  // sharp s has no capital here
      {0xE0, 0xC0}, {0xE9, 0xC9}, {0xF6, 0xD6}, {0xF7, 0xF7},  // the division sign stays
      {0xF8, 0xD8}, {0xFE, 0xDE}, {0xFF, 0xFF}, {0xC9, 0xC9}, {0x9A, 0x9A},
  };
  for (const Case& c : cases) {
    char text[2] = {static_cast<char>(c.in), '\0'};
    EXPECT_EQ(AnsiUpper(text), text);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), c.out) << std::hex << int{c.in};
  }
}

TEST(kernel_text, CompareIgnoringCase) {
  EXPECT_EQ(lstrcmpi("Zentor Screen Saver", "ZENTOR screen SAVER"), 0);
  EXPECT_EQ(lstrcmpi("\xE9t\xE9", "\xC9T\xC9"), 0);
  EXPECT_NE(lstrcmpi("abc", "abd"), 0);
  EXPECT_NE(lstrcmpi("abc", "ab"), 0);
  EXPECT_NE(lstrcmpi("", "a"), 0);
  EXPECT_EQ(lstrcmpi("", ""), 0);
  EXPECT_EQ(lstrlen("control.ini"), 11);
  EXPECT_EQ(lstrlen(nullptr), 0);
}

TEST(kernel_text, FormatsTheConversionsTheSaverUses) {
  struct Case {
    std::string expected;
    std::string got;
  };
  char b[64];
  const auto f = [&b](auto... args) {
    wsprintf(b, args...);
    return std::string(b);
  };
  const Case cases[] = {
      {"0", f("%u", WORD{0})},
      {"65535", f("%u", WORD{65535})},
      {"65535", f("%u", -1)},  // without 'l' only the low 16 bits count
      {"4294967295", f("%lu", DWORD{0xFFFFFFFFu})},
      {"-1", f("%d", WORD{0xFFFF})},
      {"-2147483648", f("%ld", LONG{-2147483647 - 1})},
      {"-32768", f("%i", INT{-32768})},
      {"ff FF 1234abcd", f("%x %X %lx", 255, 255, DWORD{0x1234ABCD})},
      {"[   42][42   ][00042][-0042]", f("[%5d][%-5d][%05u][%05d]", 42, 42, 42, -42)},
      {"C:\\PICS\\harbour.cbm", f("%s\\%s.cbm", "C:\\PICS", "harbour")},
      {"[  ab][ab  ][]", f("[%4s][%-4s][%s]", "ab", "ab", static_cast<LPCSTR>(nullptr))},
      {"x% q", f("%c%% %q", 'x')},
      {"50%", f("50%")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(kernel_text, NeverWritesPastTheBuffer) {
  struct Guarded {
    char buffer[8];
    char guard[8];
  } g;
  std::memset(&g, '#', sizeof g);
  EXPECT_EQ(wsprintf(g.buffer, "%s-%u", "a long directory", 12345u), 7);
  EXPECT_STREQ(g.buffer, "a long ");
  EXPECT_EQ(std::string(g.guard, 8), "########");
  EXPECT_EQ(wsprintf(g.buffer, "%200d", 1), 7) << "a wide field is cut too";
  EXPECT_EQ(std::string(g.guard, 8), "########");
  char one[1] = {'#'};
  EXPECT_EQ(wsprintf(one, "abc"), 0);
  EXPECT_EQ(one[0], '\0');
}

TEST(kernel_text, Utf8TextInTheAnsiSet) {
  struct Case {
    const char* utf8;
    std::string ansi;
  };
  const Case cases[] = {
      {"a", "a"},
      {"\xC3\xA9", "\xE9"},                      // é
      {"\xE2\x82\xAC", "\x80"},                  // the euro sign, one of the page's own
      {"\xC5\x92\xC5\xBE\xC5\xB8", "\x8C\x9E\x9F"},  // Œ ž Ÿ
      {"\xC3\xBF", "\xFF"},                      // ÿ, the last of Latin-1
      {"\xD0\x96", ""},                          // Ж has no place in the page
      {"\xC2\x81", ""},                          // a C1 control is not a character of the page
      {"\xF0\x9F\x98\x80x", "x"},                // a four-byte character, then a letter
      {"\xC3", ""},                              // cut short
      {"\xC0\xA9", ""},                          // an overlong ©
      {"\xE9t\xC3\xA9", "t\xE9"},                // a stray Latin-1 byte is not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(AnsiFromUtf8(c.utf8), c.ansi) << c.utf8;
}

}  // namespace
