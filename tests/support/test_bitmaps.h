// BMP files made in memory for the saver's tests: any size, 1, 4, 8 or 24 bits per pixel,
// with a core (12-byte) or info (40-byte) header, rows bottom-up and padded to 4 bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct BmpPicture {
  int width = 1;
  int height = 1;
  int bits = 24;
  bool core_header = false;
  // The colour table of an indexed picture, as 0x00RRGGBB; written in full (2^bits entries
  // unless clr_used says fewer).
  std::vector<std::uint32_t> palette;
  std::uint32_t clr_used = 0;  // info headers only
  // The colour index (indexed pictures) or 0x00RRGGBB colour (24 bits) at (x, y), y = 0 being
  // the top row.
  std::function<std::uint32_t(int x, int y)> pixel = [](int, int) { return 0u; };
};

// The whole file, its 14-byte file header included.
std::vector<std::uint8_t> MakeBmp(const BmpPicture& picture);

// A picture of one colour, 24 bits per pixel.
BmpPicture SolidPicture(int width, int height, std::uint32_t colour);
