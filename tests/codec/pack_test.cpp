// The packer: the format's examples byte for byte, and the rules that steer its choices.
#include <gtest/gtest.h>

#include <algorithm>

#include "codec/packer_state.h"
#include "tests/codec/codec_test_support.h"

namespace {

using namespace codec_test;

TEST(codec_pack, FormatExamples) {
  struct Case {
    Bytes input;
    const char* picture;
  };
  const std::string lines = "abcdefgh\nabcdefgh\nabcdefgh\n";
  const Case cases[] = {
      {FromText(""), "BA 80"},
      {FromText("a"), "6B 2E A0"},
      {FromText("abc"), "6B 46 C2 EA"},
      {FromText("abcd"), "6B 46 C4 EB A8"},
      {FromText("abcabc"), "6B 46 C2 EC 08 20"},
      {FromText("aaaaaaa"), "6B 19 2B B0 40 20"},
      {FromText("abcabcabcabc"), "6B 46 C2 EC 08 90 12"},
      {FromText("abcXbcdeYabcde"), "6B 46 C1 6D EC E4 14 C2 EE 88 60"},
      {FromText(lines), "6B 46 C4 C8 B8 77 3F 97 C0 64 11 A0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToHex(PackBytes(c.input)), c.picture) << std::string(c.input.begin(), c.input.end());
  }
}

TEST(codec_pack, TheProbesSetTheFlags) {
  struct Case {
    const char* what;
    Bytes input;
    WORD binary, text;
  };
  Bytes high_first = {0x80, 0x81, 0x82};
  for (int i = 0; i < 5; ++i) high_first.insert(high_first.end(), {'a', 'b', 'c'});
  const Case cases[] = {
      {"first three bytes untested", high_first, 0, 0},
      {"fourth byte above 127", {'a', 'b', 'c', 0x80, 'a', 'b', 'c', 'a', 'b', 'c'}, 1, 0},
      {"byte 127 is not above 127", {'a', 'b', 'c', 0x7F, 'a', 'b', 'c', 'a', 'b', 'c'}, 0, 0},
      {"byte 68 is past the lookahead", [] { Bytes b(67, 'x'); b.push_back(0xFF); return b; }(), 0, 0},
      {"three repeated lines", FromText("abcdefgh\nabcdefgh\nabcdefgh\n"), 0, 1},
      {"16 bytes agree: not above 16", FromText("abcdefghijklmno\nabcdefghijklmno\nZ"), 0, 0},
      {"17 bytes agree", FromText("abcdefghijklmnop\nabcdefghijklmnop\nZ"), 0, 1},
      {"lines that differ", FromText("one\ntwo\nsix\nten\nred\n"), 0, 0},
  };
  for (const Case& c : cases) {
    PackBytes(c.input);
    EXPECT_EQ(BinaryFlag, c.binary) << c.what;
    EXPECT_EQ(TextFlag, c.text) << c.what;
  }
}

// Bytes from a-p that make a filler of the given size (matches inside it do not matter).
Bytes Filler(std::size_t size) {
  Bytes bytes = RandomBytes(size, 5);
  for (auto& b : bytes) b = static_cast<std::uint8_t>('a' + b % 16);
  return bytes;
}

bool HasSymbol(const std::vector<CodedSymbol>& symbols, CodedSymbol wanted) {
  return std::find(symbols.begin(), symbols.end(), wanted) != symbols.end();
}

TEST(codec_pack, ShortMatchesOnlyWithinTheirGapLimit) {
  struct Case {
    const char* what;
    Bytes prefix;       // decides BinaryFlag
    std::size_t filler;
    const char* repeated;
    CodedSymbol wanted;
    bool taken;
  };
  const Bytes plain = FromText("XYZW");
  const Bytes binary = {'X', 'Y', 'Z', 'W', 0xF0};
  // The repeat sits prefix.size() + filler bytes after the first; gap = distance - length.
  const Case cases[] = {
      {"3 bytes at gap 1359", plain, 1358, "XYZ", MatchSymbol(3, 1359), true},
      {"3 bytes at gap 1360", plain, 1359, "XYZ", MatchSymbol(3, 1360), false},
      {"4 bytes at gap 1360", plain, 1360, "XYZW", MatchSymbol(4, 1360), true},
      {"binary: 3 bytes at gap 5455", binary, 5453, "XYZ", MatchSymbol(3, 5455), true},
      {"binary: 3 bytes at gap 5456", binary, 5454, "XYZ", MatchSymbol(3, 5456), false},
  };
  for (const Case& c : cases) {
    Bytes input = c.prefix;
    const Bytes filler = Filler(c.filler);
    input.insert(input.end(), filler.begin(), filler.end());
    const Bytes repeated = FromText(c.repeated);
    input.insert(input.end(), repeated.begin(), repeated.end());
    input.push_back('.');
    const Bytes picture = PackBytes(input);
    EXPECT_EQ(HasSymbol(ListSymbols(picture), c.wanted), c.taken) << c.what;
    EXPECT_EQ(UnpackBytes(picture), input) << c.what;
  }
}

TEST(codec_pack, TextModeFindsNoGapAbove15) {
  // The line with the line feed before it comes back 20 bytes after its last copy, at gap 10;
  // six bytes further away its gap is 16, beyond what text allows.
  const Bytes near = FromText("abcdefgh\nabcdefgh\nabcdefgh\n0123456789\nabcdefgh\n");
  const Bytes far = FromText("abcdefgh\nabcdefgh\nabcdefgh\n0123456789ABCDEF\nabcdefgh\n");
  const std::vector<CodedSymbol> near_symbols = ListSymbols(PackBytes(near));
  const std::vector<CodedSymbol> far_symbols = ListSymbols(PackBytes(far));
  EXPECT_EQ(TextFlag, 1);
  EXPECT_TRUE(HasSymbol(near_symbols, MatchSymbol(10, 10)));
  for (const CodedSymbol& s : far_symbols) EXPECT_LE(s.gap, 15) << "symbol " << s.symbol;
  EXPECT_EQ(far_symbols.size(), 9 + 2 + 17 + 9 + 1u);  // the last line is all literals
}

TEST(codec_pack, TextModeEndsWhenTheRatioFallsBelow2) {
  // Text lines that repeat well, then random bytes that pack worse than 2:1.
  Bytes input = FromText("abcdefgh\nabcdefgh\nabcdefgh\nabcdefgh\nabcdefgh\nabcdefgh\nabcdefgh\n");
  const Bytes noise = RandomBytes(2000, 9);
  input.insert(input.end(), noise.begin(), noise.end());
  PackBytes(input);
  EXPECT_EQ(TextFlag, 0);
  std::string lines;
  for (int i = 0; i < 500; ++i) lines += "a line of the text, number " + std::to_string(i % 10) + "\n";
  PackBytes(FromText(lines));
  EXPECT_EQ(TextFlag, 1);
}

}  // namespace
