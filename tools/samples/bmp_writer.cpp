#include "tools/samples/bmp_writer.h"

#include <cassert>
#include <cstddef>

namespace {

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::size_t RowBytes(const SampleImage& image) {
  const std::size_t bits = static_cast<std::size_t>(image.width) *
                           static_cast<std::size_t>(image.bits_per_pixel);
  return (bits + 31) / 32 * 4;
}

void PutRow(std::vector<std::uint8_t>& out, const SampleImage& image, int row) {
  const std::size_t start = out.size();
  const std::size_t first = static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width);
  if (image.bits_per_pixel == 24) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t rgb = image.pixels[first + static_cast<std::size_t>(x)];
      out.push_back(static_cast<std::uint8_t>(rgb));        // blue
      out.push_back(static_cast<std::uint8_t>(rgb >> 8));   // green
      out.push_back(static_cast<std::uint8_t>(rgb >> 16));  // red
    }
  } else {
    // Packed indices, leftmost pixel in the most significant bits of each byte.
    const int bits = image.bits_per_pixel;
    unsigned byte = 0;
    int used = 0;
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t index = image.pixels[first + static_cast<std::size_t>(x)];
      assert(index < (1u << bits));
      byte = (byte << bits) | index;
      used += bits;
      if (used == 8) {
        out.push_back(static_cast<std::uint8_t>(byte));
        byte = 0;
        used = 0;
      }
    }
    if (used > 0) out.push_back(static_cast<std::uint8_t>(byte << (8 - used)));
  }
  while (out.size() - start < RowBytes(image)) out.push_back(0);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const SampleImage& image, BmpHeader header) {
  assert(image.pixels.size() ==
         static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  assert(image.bits_per_pixel == 24 ? image.palette.empty()
                                    : image.palette.size() <= (1u << image.bits_per_pixel));
  const std::uint32_t header_bytes = header == BmpHeader::Core ? 12 : 40;
  const std::uint32_t entry_bytes = header == BmpHeader::Core ? 3 : 4;
  // A core header always has a full table of 2^bits entries; an info header says how many.
  const std::size_t entries = image.bits_per_pixel == 24        ? 0
                              : header == BmpHeader::Core ? (std::size_t{1} << image.bits_per_pixel)
                                                          : image.palette.size();
  const std::uint32_t bits_offset =
      14 + header_bytes + static_cast<std::uint32_t>(entries) * entry_bytes;
  const std::size_t image_bytes = RowBytes(image) * static_cast<std::size_t>(image.height);

  std::vector<std::uint8_t> out;
  out.reserve(bits_offset + image_bytes);
  out.push_back('B');
  out.push_back('M');
  PutLittleEndian(out, static_cast<std::uint32_t>(bits_offset + image_bytes), 4);
  PutLittleEndian(out, 0, 4);  // reserved
  PutLittleEndian(out, bits_offset, 4);

  const auto width = static_cast<std::uint32_t>(image.width);
  const auto height = static_cast<std::uint32_t>(image.height);
  const auto bit_count = static_cast<std::uint32_t>(image.bits_per_pixel);
  PutLittleEndian(out, header_bytes, 4);
  if (header == BmpHeader::Core) {
    PutLittleEndian(out, width, 2);
    PutLittleEndian(out, height, 2);
    PutLittleEndian(out, 1, 2);  // planes
    PutLittleEndian(out, bit_count, 2);
  } else {
    PutLittleEndian(out, width, 4);
    PutLittleEndian(out, height, 4);
    PutLittleEndian(out, 1, 2);  // planes
    PutLittleEndian(out, bit_count, 2);
    PutLittleEndian(out, 0, 4);  // no compression
    PutLittleEndian(out, static_cast<std::uint32_t>(image_bytes), 4);
    PutLittleEndian(out, 2835, 4);  // 72 dots per inch, in pixels per metre
    PutLittleEndian(out, 2835, 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(entries), 4);  // colours used
    PutLittleEndian(out, 0, 4);                                    // all important
  }
  for (std::size_t i = 0; i < entries; ++i) {
    const Rgb colour = i < image.palette.size() ? image.palette[i] : Rgb{0, 0, 0};
    out.push_back(colour.blue);
    out.push_back(colour.green);
    out.push_back(colour.red);
    if (entry_bytes == 4) out.push_back(0);
  }
  for (int row = image.height - 1; row >= 0; --row) PutRow(out, image, row);
  return out;
}
