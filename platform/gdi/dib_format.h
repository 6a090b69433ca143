// What a device-independent bitmap's description says, read without trusting it: the header
// (core, 12 bytes, or info, 16 bytes and more) and its colour table are read only as far as the
// memory that holds them reaches.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/types.h"

struct DibFormat {
  std::int64_t width = 0;   // pixels, above 0
  std::int64_t height = 0;  // rows, above 0
  bool top_down = false;    // an info header with a negative height
  int bit_count = 0;        // 1, 4, 8, 16, 24 or 32
  DWORD compression = BI_RGB;
  // The colour table as screen pixels, for 1, 4 and 8 bits: the entries the header counts, at
  // most 2^bit_count, and only those that lie inside the memory that holds the header.
  std::vector<std::uint32_t> colours;
  std::int64_t stride = 0;  // bytes per row, padded to 4
  // Where red, green and blue lie in a 16- or 32-bit pixel: 5-5-5 and 8-8-8 without masks, the
  // masks given with BI_BITFIELDS; other bits (alpha) are ignored.
  struct Channel {
    int shift = 0;  // the mask's lowest bit
    int bits = 0;   // its width, 1 to 32
  };
  Channel red, green, blue;
};

// The screen pixel (0x00RRGGBB) of three bytes stored blue, green, red, as colour tables and
// 24- and 32-bit pixels hold them.
inline std::uint32_t PixelFromBgr(const unsigned char* bgr) {
  return (std::uint32_t{bgr[2]} << 16) | (std::uint32_t{bgr[1]} << 8) | bgr[0];
}

// The largest header a description may have when it is not in a global block (a caller's own
// structure): the biggest header kind there is. A block bounds it instead.
inline constexpr DWORD kLargestDibHeader = 124;

// Reads the description at `info`; none when it cannot be drawn: a header size of 0 to 11 or
// 13 to 15 (or past the memory holding it), no room for the fields it needs, a width or height
// of 0 (or a negative width), a bit count other than 1, 4, 8, 16, 24 and 32, a compression
// other than BI_RGB, BI_RLE8 with 8 bits, BI_RLE4 with 4 bits and BI_BITFIELDS with 16 or 32
// bits (each mask one run of bits, not empty, within the pixel), or a run-length bitmap stored
// top-down. The count of the table is biClrUsed when the header is 36 bytes or more and
// that field is not 0, else 2^bit_count (for 1, 4 and 8 bits).
std::optional<DibFormat> ReadDibFormat(const BITMAPINFO* info);
