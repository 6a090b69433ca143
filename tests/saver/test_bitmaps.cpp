/*
 * Builds uncompressed bitmap files in memory from a BmpSpec. MakeBmp first assembles the info
 * header, colour table and rows in one buffer, and then puts the 14-byte file header in front,
 * since that header needs the finished sizes. The Put helpers append in little-endian order, and
 * PutRow asks spec.pixel for the value of each pixel.
 */
#include "tests/saver/test_bitmaps.h"

#include <cstddef>

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFFu));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFFu));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFFu);
  Put16(out, value >> 16);
}

// A 24-bit picture has no table. Otherwise a nonzero clr_used sets the length, but only with the
// 40-byte header, as the core header has no such field; the default is 2, 16 or 256 entries for 1,
// 4 or 8 bits.
std::uint32_t TableEntries(const BmpSpec& spec) {
  if (spec.bits == 24) return 0;
  if (!spec.core_header && spec.clr_used != 0) return spec.clr_used;
  return 1u << spec.bits;
}

void PutRow(std::vector<std::uint8_t>& out, const BmpSpec& spec, int y) {
  // Padding to 4 bytes counts from here, as the data before may end unaligned: 12 + 2 * 3 = 18.
  const std::size_t start = out.size();
  if (spec.bits == 24) {
    for (int x = 0; x < spec.width; ++x) {
      const std::uint32_t c = spec.pixel(x, y);
      out.push_back(static_cast<std::uint8_t>(c & 0xFFu));
      out.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFFu));
      out.push_back(static_cast<std::uint8_t>((c >> 16) & 0xFFu));
    }
  } else {
    const int per_byte = 8 / spec.bits;
    for (int x = 0; x < spec.width; x += per_byte) {
      std::uint32_t byte = 0;
      for (int i = 0; i < per_byte; ++i) {
        const std::uint32_t index = x + i < spec.width ? spec.pixel(x + i, y) : 0u;
        // The leftmost pixel takes the highest bits: at 4 bits, indices 1 and 2 make 0x12.
        byte |= index << (8 - spec.bits * (i + 1));
      }
      out.push_back(static_cast<std::uint8_t>(byte));
    }
  }
  while ((out.size() - start) % 4 != 0) out.push_back(0);
}

}  // namespace

std::vector<std::uint8_t> MakeBmp(const BmpSpec& spec) {
  std::vector<std::uint8_t> body;
  const auto width = static_cast<std::uint32_t>(spec.width);
  const auto height = static_cast<std::uint32_t>(spec.height);
  const auto bits = static_cast<std::uint32_t>(spec.bits);
  if (spec.core_header) {
    Put32(body, 12);
    Put16(body, width);
    Put16(body, height);
    Put16(body, 1);
    Put16(body, bits);
  } else {
    Put32(body, 40);
    Put32(body, width);
    Put32(body, height);
    Put16(body, 1);
    Put16(body, bits);
    Put32(body, 0);  // BI_RGB
    for (int i = 0; i < 3; ++i) Put32(body, 0);  // image size, resolution
    Put32(body, spec.clr_used);
    Put32(body, 0);
  }
  const std::uint32_t entries = TableEntries(spec);
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::uint32_t c = i < spec.palette.size() ? spec.palette[i] : 0u;
    body.push_back(static_cast<std::uint8_t>(c & 0xFFu));
    body.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFFu));
    body.push_back(static_cast<std::uint8_t>((c >> 16) & 0xFFu));
    if (!spec.core_header) body.push_back(0);
  }
  const std::size_t bits_offset = 14 + body.size();
  // With a positive height the format stores the bottom row first.
  for (int y = spec.height - 1; y >= 0; --y) PutRow(body, spec, y);

  std::vector<std::uint8_t> file;
  Put16(file, 0x4D42);
  Put32(file, static_cast<std::uint32_t>(14 + body.size()));
  Put32(file, 0);
  Put32(file, static_cast<std::uint32_t>(bits_offset));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

BmpSpec SolidPicture(int width, int height, std::uint32_t colour) {
  BmpSpec spec;
  spec.width = width;
  spec.height = height;
  spec.pixel = [colour](int, int) { return colour; };
  return spec;
}
