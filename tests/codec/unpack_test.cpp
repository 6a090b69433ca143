// The unpacker: the format's examples, the window's wrap, damaged and truncated data.
#include <gtest/gtest.h>

#include "codec/codec_state.h"
#include "codec/format_constants.h"
#include "tests/codec/codec_test_support.h"
#include "tests/codec/reference_codec.h"

namespace {

using namespace codec_test;
using picture_format::WindowSize;

TEST(codec_unpack, FormatExamples) {
  struct Case {
    const char* picture;
    const char* output;
  };
  // The first picture is the end symbol alone: 256 is leaf 885, binary 1101110101, so its code
  // 101110101 padded with zeros gives BA 80.
  const Case cases[] = {
      {"BA 80", ""},
      {"6B 2E A0", "a"},
      {"6B 46 C2 EA", "abc"},
      {"6B 46 C2 EC 08 20", "abcabc"},
      {"6B 46 C2 EC 08 90 12", "abcabcabcabc"},
  };
  for (const Case& c : cases) {
    CodecStatus = CodecStatusNone;
    EXPECT_EQ(UnpackBytes(FromHex(c.picture)), FromText(c.output)) << c.picture;
    EXPECT_EQ(CodecStatus, CodecStatusNone) << c.picture;
  }
}

TEST(codec_unpack, MatchesAcrossTheWindowWrap) {
  // Ten bytes more than the window holds, so the next write goes to window position 10 and the
  // oldest ten bytes are gone.
  const Bytes first = RandomBytes(WindowSize + 10, 3);
  struct Case {
    const char* what;
    int length, gap;
    std::size_t source;  // output index the copy starts from
  };
  const Case cases[] = {
      {"source wraps from 21902 to 0", 5, 8, 21900},
      {"furthest reach: gap 21839, length 64", 64, 21839, 10},
      {"destination runs into the source", 64, 21839 - 30, 10 + 30},
  };
  for (const Case& c : cases) {
    const Bytes picture = PictureBuilder().Literals(first).Match(c.length, c.gap).Finish();
    Bytes expected = first;
    // The source is an index into the whole output, not the window: 21913 - (5 + 8) = 21900 in the
    // first case. In the last, slot 40 is read at step 0 and overwritten at step 30.
    for (int i = 0; i < c.length; ++i) expected.push_back(expected[c.source + static_cast<std::size_t>(i)]);
    EXPECT_EQ(UnpackBytes(picture), expected) << c.what;
  }
}

TEST(codec_unpack, TruncatedDataStopsWithTheSymbolsReadCompletely) {
  const Bytes input = TextLikeBytes(3000);
  const Bytes picture = reference::Pack(input);
  // Tries each of the first cuts, the empty file included, then every 37th. The last byte holds
  // bits of the end symbol, so any cut loses part of it and the status must be InputEnded.
  for (std::size_t cut = 0; cut < picture.size(); cut += (cut < 40 ? 1 : 37)) {
    const Bytes truncated(picture.begin(), picture.begin() + static_cast<std::ptrdiff_t>(cut));
    CodecStatus = CodecStatusNone;
    const Bytes output = UnpackBytes(truncated);
    EXPECT_EQ(CodecStatus, CodecStatusInputEnded) << "cut at " << cut;
    EXPECT_EQ(output, reference::Unpack(truncated).output) << "cut at " << cut;
    // Stops the test before the comparison below could read past the end of input.
    ASSERT_LE(output.size(), input.size());
    EXPECT_TRUE(std::equal(output.begin(), output.end(), input.begin())) << "cut at " << cut;
  }
  CodecStatus = CodecStatusNone;
}

TEST(codec_unpack, DamagedDataDecodesLikeTheReference) {
  // Unwritten window positions read as 0 on both sides; random data refers to them freely.
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    // Sizes run from 2 to 1995 bytes and are never 0.
    const Bytes damaged = RandomBytes(seed * 7 % 2000, seed);
    const reference::UnpackResult expected = reference::Unpack(damaged);
    CodecStatus = CodecStatusNone;
    EXPECT_EQ(UnpackBytes(damaged), expected.output) << "seed " << seed;
    // Random bits may happen to spell the end symbol, so either ending is allowed as long as both
    // decoders agree.
    EXPECT_EQ(CodecStatus == CodecStatusInputEnded, expected.ended_early) << "seed " << seed;
  }
  CodecStatus = CodecStatusNone;
}

}  // namespace
