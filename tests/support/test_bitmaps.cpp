/*
 * Writes a BmpPicture out as the bytes of a BMP file. MakeBmp builds the info or core header, the
 * colour table and the rows in one buffer, and puts the 14-byte file header in front last, when
 * the sizes it has to state are known. The helpers append to the buffer they are given, low byte
 * first, and get the pixels by calling the picture's `pixel` function.
 */
#include "tests/support/test_bitmaps.h"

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

// The number of colours the table holds: none at 24 bits, 16 for 4 bits, or 10 when an info
// header's clr_used says 10. A core header has no such field, so clr_used is ignored there.
std::uint32_t TableEntries(const BmpPicture& picture) {
  if (picture.bits == 24) return 0;
  if (!picture.core_header && picture.clr_used != 0) return picture.clr_used;
  return 1u << picture.bits;
}

void PutRow(std::vector<std::uint8_t>& out, const BmpPicture& picture, int y) {
  // Padding is measured from the row's own start, as the buffer already holds headers and earlier
  // rows. A 24-bit row 3 pixels wide takes 9 bytes and is filled up to 12.
  const std::size_t start = out.size();
  if (picture.bits == 24) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t c = picture.pixel(x, y);
      out.push_back(static_cast<std::uint8_t>(c & 0xFFu));
      out.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFFu));
      out.push_back(static_cast<std::uint8_t>((c >> 16) & 0xFFu));
    }
  } else {
    const int per_byte = 8 / picture.bits;
    for (int x = 0; x < picture.width; x += per_byte) {
      std::uint32_t byte = 0;
      for (int i = 0; i < per_byte; ++i) {
        // Pixels past the right edge count as index 0, so a 4-bit row 3 pixels wide ends in a
        // half-used byte.
        const std::uint32_t index = x + i < picture.width ? picture.pixel(x + i, y) : 0u;
        // The leftmost pixel takes the highest bits: at 4 bits the shifts are 4, then 0. An index
        // must fit in `bits`, or it would spill into its neighbour.
        byte |= index << (8 - picture.bits * (i + 1));
      }
      out.push_back(static_cast<std::uint8_t>(byte));
    }
  }
  while ((out.size() - start) % 4 != 0) out.push_back(0);
}

}  // namespace

std::vector<std::uint8_t> MakeBmp(const BmpPicture& picture) {
  std::vector<std::uint8_t> body;
  const auto width = static_cast<std::uint32_t>(picture.width);
  const auto height = static_cast<std::uint32_t>(picture.height);
  const auto bits = static_cast<std::uint32_t>(picture.bits);
  if (picture.core_header) {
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
    Put32(body, picture.clr_used);
    Put32(body, 0);
  }
  const std::uint32_t entries = TableEntries(picture);
  for (std::uint32_t i = 0; i < entries; ++i) {
    // Entries beyond the given palette are written as black, so the table keeps the length the
    // header implies.
    const std::uint32_t c = i < picture.palette.size() ? picture.palette[i] : 0u;
    body.push_back(static_cast<std::uint8_t>(c & 0xFFu));
    body.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFFu));
    body.push_back(static_cast<std::uint8_t>((c >> 16) & 0xFFu));
    // Info headers use four bytes for a colour, core headers three.
    if (!picture.core_header) body.push_back(0);
  }
  // Taken before the rows are added, so it marks where they begin: 14 + 40 = 54 for a 24-bit info
  // picture, 14 + 12 + 768 = 794 for an 8-bit core one.
  const std::size_t bits_offset = 14 + body.size();
  for (int y = picture.height - 1; y >= 0; --y) PutRow(body, picture, y);

  std::vector<std::uint8_t> file;
  // Stored low byte first, this gives the letters "BM".
  Put16(file, 0x4D42);
  Put32(file, static_cast<std::uint32_t>(14 + body.size()));
  Put32(file, 0);
  Put32(file, static_cast<std::uint32_t>(bits_offset));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

BmpPicture SolidPicture(int width, int height, std::uint32_t colour) {
  BmpPicture picture;
  picture.width = width;
  picture.height = height;
  picture.pixel = [colour](int, int) { return colour; };
  return picture;
}
