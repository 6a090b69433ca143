/*
 * Turns rows of hex-digit characters into pixels; the image starts fully transparent, so a null
 * row, a short row or an unknown character only has to be skipped.
 */
#include <algorithm>
#include <cstring>

#include "platform/gdi/canvas.h"
#include "platform/gdi/icon_image.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

IconImage IconFromResource(const IconResource& resource) {
  IconImage image;
  // Checked before the multiplication below, which then stays within 256 * 256 = 65536. A refused
  // size gives a 0 x 0 image.
  if (resource.width <= 0 || resource.height <= 0 || resource.width > 256 ||
      resource.height > 256) {
    return image;
  }
  image.width = resource.width;
  image.height = resource.height;
  image.pixels.assign(static_cast<std::size_t>(image.width * image.height), kTransparentPixel);
  // Surplus rows are ignored, as are surplus characters in a row.
  const std::size_t rows = std::min(resource.rows.size(), static_cast<std::size_t>(image.height));
  for (std::size_t y = 0; y < rows; ++y) {
    const LPCSTR row = resource.rows[y];
    if (row == nullptr) continue;
    const std::size_t length = std::min(std::strlen(row), static_cast<std::size_t>(image.width));
    for (std::size_t x = 0; x < length; ++x) {
      const int digit = HexDigit(row[x]);
      if (digit < 0) continue;
      image.pixels[y * static_cast<std::size_t>(image.width) + x] =
          PixelOf(resource.colours[digit]);
    }
  }
  return image;
}
