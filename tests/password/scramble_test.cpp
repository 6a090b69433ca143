// Password scrambling: the acceptable characters, the mixing step, and the scrambled texts
// that "control.ini" stores.
#include <cstring>
#include <string>

#include "password/scramble.h"
#include "platform/kernel.h"
#include <gtest/gtest.h>

namespace {

std::string Scrambled(std::string text) {
  char buffer[21] = {};
  std::strncpy(buffer, text.c_str(), 20);
  ScramblePassword(buffer);
  return buffer;
}

TEST(password_scramble, AcceptableCharacters) {
  const unsigned refused[] = {0x00, 0x20, 0x3D, 0x5B, 0x5D, 0x7F, 0x90, 0x93, 0x9F};
  const unsigned accepted[] = {0x21, 0x3C, 0x3E, 0x5A, 0x5C, 0x5E,
                               0x7E, 0x91, 0x92, 0xA0, 0xFF};
  for (const unsigned v : refused) {
    EXPECT_FALSE(IsAcceptableScrambledChar(static_cast<BYTE>(v))) << v;
  }
  for (const unsigned v : accepted) {
    EXPECT_TRUE(IsAcceptableScrambledChar(static_cast<BYTE>(v))) << v;
  }
  int count = 0;
  for (unsigned v = 0; v < 256; ++v) count += IsAcceptableScrambledChar(static_cast<BYTE>(v));
  EXPECT_EQ(count, 189);
  EXPECT_NE(PasswordMixChar, 0);
}

TEST(password_scramble, MixCharUsesTheLowByteAndSkipsRefusedResults) {
  struct Case {
    char in;
    WORD value;
    char out;
  };
  const Case cases[] = {
      {'A', 0x01, '@'},            // 0x41 ^ 0x01 = 0x40
      {'A', 0x101, '@'},           // only the low byte counts
      {'A', 0x4B, 'A'},            // 0x0A would be a control character: skipped
      {'A', 0x7C, 'A'},            // 0x3D, '=': skipped
      {'A', 0x00, 'A'},
      {'\x20', 0x01, '!'},         // a refused character can still become acceptable
      {'\xE9', 0x70, '\xE9'},      // 0x99 is refused
      {'\xE9', 0x48, '\xA1'},
  };
  for (const Case& c : cases) {
    char ch = c.in;
    MixChar(ch, c.value);
    EXPECT_EQ(ch, c.out) << int{c.in} << " ^ " << c.value;
  }
}

TEST(password_scramble, KnownTexts) {
  // Worked through by hand from the passes; these are stored values, so they must not change.
  // "A": forward only: 0x41 ^ 1 = 0x40, then ^ 0x4B = 0x0B is skipped.
  EXPECT_EQ(Scrambled("A"), "@");
  // "AB": forward 0x41^2=0x43 (^0x4B skipped); 0x42^2=0x40, ^1=0x41 (^0x43 skipped).
  // Backward 0x41^2=0x43 (^0x4B skipped); 0x43^2=0x41, ^0, (^0x43 skipped).
  EXPECT_EQ(Scrambled("AB"), "AC");
  EXPECT_EQ(Scrambled(""), "");
}

TEST(password_scramble, Properties) {
  const std::string texts[] = {"secret", "Secret", "SECRET", "a b c", "\xE9t\xE9", "\xC9T\xC9",
                               "12345678901234567890", "==[[]]", "\x01\x02\x7F"};
  for (const std::string& text : texts) {
    const std::string out = Scrambled(text);
    EXPECT_EQ(out.size(), text.size()) << text;
    EXPECT_EQ(Scrambled(text), out) << "nothing carried from one call to the next";
    // Each character is acceptable, or is the upper-cased input left alone by every step.
    std::string upper = text;
    AnsiUpper(upper.data());
    for (std::size_t i = 0; i < out.size(); ++i) {
      EXPECT_TRUE(IsAcceptableScrambledChar(static_cast<BYTE>(out[i])) || out[i] == upper[i])
          << text << " at " << i;
    }
  }
  EXPECT_EQ(Scrambled("secret"), Scrambled("SECRET"));
  EXPECT_EQ(Scrambled("\xE9t\xE9"), Scrambled("\xC9T\xC9"));
  EXPECT_NE(Scrambled("secret"), "SECRET");
  EXPECT_NE(Scrambled("ab"), Scrambled("ba"));
}

}  // namespace
