// Pack then unpack gives back the input, and both directions agree bit for bit with the
// reference codec, over many kinds and sizes of input.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "codec/format_constants.h"
#include "tests/codec/codec_test_support.h"
#include "tests/codec/reference_codec.h"

namespace {

using namespace codec_test;
using picture_format::WindowSize;

// Lines of text that start alike, so the packer's line probe sets TextFlag: each line repeats
// the one before with a word changed.
Bytes RepeatedLines(std::size_t size) {
  std::string text;
  for (unsigned i = 0; text.size() < size; ++i) {
    text += "the slide show of line " + std::to_string(i / 3) + " and " + std::to_string(i % 7) + "\n";
  }
  text.resize(size);
  return FromText(text);
}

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
    // Inputs that put the packer in text mode, where the reference must follow it: lines that
    // repeat throughout, and lines that give way to noise (the ratio test ends text mode).
    {"repeated lines", RepeatedLines},
    {"lines then noise", [](std::size_t n) {
       Bytes bytes = RepeatedLines(std::min<std::size_t>(n, 400));
       const Bytes noise = RandomBytes(n - bytes.size(), static_cast<std::uint32_t>(n) + 7);
       bytes.insert(bytes.end(), noise.begin(), noise.end());
       return bytes;
     }},
    {"byte 127 only", [](std::size_t n) {
       Bytes bytes = RepetitiveBytes(n);
       for (auto& b : bytes) b = static_cast<std::uint8_t>(b & 0x7F);
       if (n > 3) bytes[3] = 0x7F;  // the highest byte that leaves BinaryFlag clear
       return bytes;
     }},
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
