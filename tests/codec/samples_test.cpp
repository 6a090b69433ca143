// The sample pictures are well-formed BMP files of every kind the saver must show, and survive
// the codec unchanged.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "tests/codec/codec_test_support.h"
#include "tools/samples/sample_pictures.h"

namespace {

using namespace codec_test;

// Reads a little-endian number from the highest byte down: 36 04 gives 0x0436, or 1078. The caller
// must keep at + size within the file.
unsigned Field(const Bytes& bytes, std::size_t at, int size) {
  unsigned value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

TEST(codec_samples, WellFormedBmpFilesOfEveryDepthAndBothHeaders) {
  std::set<std::pair<unsigned, unsigned>> kinds;  // (header size, bits per pixel)
  for (const SamplePicture& sample : SamplePictures()) {
    const BmpPicture picture = sample.draw();
    const Bytes file = EncodeBmp(picture);
    SCOPED_TRACE(sample.name);
    ASSERT_GT(file.size(), 26u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Field(file, 2, 4), file.size());
    const unsigned header = Field(file, 14, 4);
    const bool core = header == 12;
    const unsigned width = core ? Field(file, 18, 2) : Field(file, 18, 4);
    const unsigned height = core ? Field(file, 20, 2) : Field(file, 22, 4);
    const unsigned bits = core ? Field(file, 24, 2) : Field(file, 28, 2);
    EXPECT_EQ(width, static_cast<unsigned>(picture.width));
    EXPECT_EQ(height, static_cast<unsigned>(picture.height));
    const unsigned colours = bits == 24 ? 0u : 1u << bits;
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which round up to
    // 16 bytes.
    const unsigned row = (width * bits + 31) / 32 * 4;
    // The pixels follow the 14-byte file header, the info header and the palette, whose entries
    // take 3 bytes after a 12-byte header and 4 otherwise: 14 + 40 + 256 * 4 = 1078 at 8 bits.
    EXPECT_EQ(Field(file, 10, 4), 14 + header + colours * (core ? 3 : 4));
    EXPECT_EQ(file.size(), Field(file, 10, 4) + row * height);
    kinds.insert({header, bits});
    EXPECT_EQ(UnpackBytes(PackBytes(file)), file);
  }
  // Compared as a whole set, so a sample of a new kind fails here until its pair is added.
  const std::set<std::pair<unsigned, unsigned>> expected = {{40, 8}, {40, 24}, {12, 4}, {12, 1}};
  EXPECT_EQ(kinds, expected);
}

}  // namespace
