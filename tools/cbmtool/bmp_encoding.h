// Writes pictures as BMP files the saver's loader takes: a 14-byte file header, a 40-byte info
// header, uncompressed bottom-up rows padded to 4 bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// An 8-bit RGB image, rows top to bottom, 3 bytes a pixel, no padding.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::string pixels;
};

// A 24-bit BMP of `image`.
std::string EncodeTrueColourBmp(const RgbImage& image);

// An 8-bit BMP of `image` with a palette of at most 256 colours made for it, dithered; none when
// the palette cannot be made (the reason in `error`).
std::optional<std::string> EncodePaletteBmp(const RgbImage& image, std::string& error);
