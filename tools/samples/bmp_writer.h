// Writing device-independent bitmap files: the 14-byte file header, then either the 12-byte core
// header with 3-byte colour entries or the 40-byte info header with 4-byte entries, then the
// pixel rows bottom-up, each padded to a multiple of 4 bytes.
#pragma once

#include <cstdint>
#include <vector>

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

enum class BmpHeader { Core, Info };

// A picture to write. For 1, 4 and 8 bits per pixel, pixels holds palette indices (below
// 2^bits, palette of at most 2^bits entries); for 24 bits, pixels holds 0xRRGGBB values and the
// palette is empty. Rows run from the top; the writer turns them bottom-up.
struct SampleImage {
  int width = 0;
  int height = 0;
  int bits_per_pixel = 8;
  std::vector<Rgb> palette;
  std::vector<std::uint32_t> pixels;  // width * height, row by row from the top
};

// The complete file. The image must be consistent as described above (checked with asserts).
std::vector<std::uint8_t> EncodeBmp(const SampleImage& image, BmpHeader header);
