/*
 * Builds a whole BMP file in memory and writes it in one go. All sizes are worked out before the
 * first byte is stored, because the file header already holds the file's length and the offset of
 * the pixels.
 */
#include "tools/samples/bmp_writer.h"

#include <fstream>

namespace {

// Stores the low byte first, as BMP requires, whatever the byte order of the machine.
void Put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const BmpPicture& picture) {
  const bool core = picture.header == BmpHeader::Core12;
  const auto width = static_cast<std::uint32_t>(picture.width);
  const auto height = static_cast<std::uint32_t>(picture.height);
  const auto bits = static_cast<std::uint32_t>(picture.bits_per_pixel);
  const std::uint32_t header_size = core ? 12 : 40;
  const std::uint32_t palette_size =
      static_cast<std::uint32_t>(picture.palette.size()) * (core ? 3u : 4u);
  // Rounds the bits of a row up to whole 32-bit words: 250 pixels of 1 bit give 281 / 32 = 8
  // words, or 32 bytes.
  const std::uint32_t row_size = (width * bits + 31) / 32 * 4;
  const std::uint32_t offset = 14 + header_size + palette_size;

  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + row_size * height);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, header_size);
  if (core) {
    Put16(out, width);
    Put16(out, height);
    Put16(out, 1);
    Put16(out, bits);
  } else {
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, 0);  // BI_RGB
    Put32(out, row_size * height);
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, static_cast<std::uint32_t>(picture.palette.size()));
    Put32(out, 0);
  }
  for (const Rgb& c : picture.palette) {
    out.insert(out.end(), {c.blue, c.green, c.red});
    if (!core) out.push_back(0);
  }
  for (int y = picture.height - 1; y >= 0; --y) {
    // Starting from zeros leaves the padding clear and lets the packed pixels below be combined by
    // OR.
    std::vector<std::uint8_t> row(row_size, 0);
    for (int x = 0; x < picture.width; ++x) {
      const auto pixel = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
      const auto ux = static_cast<std::uint32_t>(x);
      if (bits == 24) {
        const Rgb& c = picture.colours[pixel];
        row[ux * 3] = c.blue;
        row[ux * 3 + 1] = c.green;
        row[ux * 3 + 2] = c.red;
      } else {
        const std::uint32_t bit = ux * bits;
        // With 4 bits, pixel 0 is shifted by 4 and pixel 1 by 0, both in byte 0. An index must be
        // below 2^bits, or it spills into its neighbour.
        const auto shift = 8 - bits - bit % 8;  // leftmost pixel in the high bits
        row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] | (picture.indices[pixel] << shift));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

bool WriteBmp(const std::string& path, const BmpPicture& picture) {
  const std::vector<std::uint8_t> bytes = EncodeBmp(picture);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open or write leaves the stream in a failed state, so this one test covers every
  // step.
  return static_cast<bool>(file.flush());
}
