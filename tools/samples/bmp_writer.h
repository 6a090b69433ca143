// Writes Windows BMP files of 1, 4, 8 or 24 bits per pixel, with either bitmap header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  std::uint8_t red, green, blue;
};

enum class BmpHeader { Core12, Info40 };

// A picture to write: for 1, 4 and 8 bits, `indices` holds one palette index per pixel and
// `palette` up to 2^bits colours; for 24 bits, `colours` holds one colour per pixel. Pixels are
// listed top row first, left to right.
struct BmpPicture {
  int width = 0;
  int height = 0;
  int bits_per_pixel = 24;
  BmpHeader header = BmpHeader::Info40;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> indices;
  std::vector<Rgb> colours;
};

// The bytes of the BMP file: file header, bitmap header, colour table, rows bottom-up, each
// padded to a multiple of 4 bytes.
std::vector<std::uint8_t> EncodeBmp(const BmpPicture& picture);

// Writes EncodeBmp(picture) to path; false when the file cannot be written.
bool WriteBmp(const std::string& path, const BmpPicture& picture);
