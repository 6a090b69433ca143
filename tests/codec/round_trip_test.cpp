// Pack then unpack gives back the input, and both directions agree bit for bit with the
// reference codec, over many kinds and sizes of input.
#include <gtest/gtest.h>

#include <functional>

#include "codec/format_constants.h"
#include "tests/codec/codec_test_support.h"
#include "tests/codec/reference_codec.h"

namespace {

using namespace codec_test;
using picture_format::WindowSize;

struct InputKind {
  const char* name;
  std::function<Bytes(std::size_t)> make;
};

const InputKind kinds[] = {
    {"random", [](std::size_t n) { return RandomBytes(n, static_cast<std::uint32_t>(n)); }},
    {"repetitive", RepetitiveBytes},
    {"text", TextLikeBytes},
    {"bmp", BmpLikeBytes},
    {"one byte value", [](std::size_t n) { return Bytes(n, 0x41); }},
};

std::vector<std::size_t> Sizes() {
  std::vector<std::size_t> sizes = {0, 1, 2, 3, 4, 5, 66, 67, 68, 131, 4096};
  for (std::size_t k : {1u, 2u, 3u}) {
    for (std::size_t size : {k * WindowSize - 1, k * WindowSize, k * WindowSize + 1}) sizes.push_back(size);
  }
  sizes.push_back(350000);
  return sizes;
}

TEST(codec_round_trip, GivesBackTheInputAndMatchesTheReference) {
  for (const InputKind& kind : kinds) {
    for (std::size_t size : Sizes()) {
      const Bytes input = kind.make(size);
      const Bytes picture = PackBytes(input);
      ASSERT_EQ(picture, reference::Pack(input)) << kind.name << ", " << size << " bytes";
      const reference::UnpackResult expected = reference::Unpack(picture);
      EXPECT_FALSE(expected.ended_early);
      ASSERT_EQ(UnpackBytes(picture), input) << kind.name << ", " << size << " bytes";
      ASSERT_EQ(expected.output, input) << kind.name << ", " << size << " bytes";
    }
  }
}

TEST(codec_round_trip, MixedInputsAgreeWithTheReference) {
  // Pieces of every kind glued together: a text start, binary stretches, long repeats.
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    Bytes input;
    std::uint32_t state = seed;
    while (input.size() < 20000 + seed * 1500) {
      state = state * 1103515245u + 12345u;
      const InputKind& kind = kinds[(state >> 16) % std::size(kinds)];
      const Bytes piece = kind.make((state >> 8) % 3000 + 1);
      input.insert(input.end(), piece.begin(), piece.end());
    }
    const Bytes picture = PackBytes(input);
    ASSERT_EQ(picture, reference::Pack(input)) << "seed " << seed;
    ASSERT_EQ(UnpackBytes(picture), input) << "seed " << seed;
  }
}

}  // namespace
