/*
 * Computes the pictures pixel by pixel from formulas and offers them through a constant table. The
 * table holds function pointers, so a picture is drawn only when its entry is called, and each
 * call builds a new one. The drawing functions start from Blank and append pixels row by row from
 * the top, the order in which EncodeBmp indexes them.
 */
#include "tools/samples/sample_pictures.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// Clamping to 0 to 1 first keeps the result within a byte: 1.5 gives 255, and 0.5 gives 128.
std::uint8_t Channel(double value) {
  return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(value, 0.0), 1.0) * 255.0));
}

// Hue 0 to 1 around the circle, full value.
Rgb FromHue(double hue, double saturation) {
  // The whole part of h picks one of six sectors and f is the place within it. Hue 0.5 at full
  // saturation gives h = 3 and f = 0, which is cyan; hue 1.0 wraps to red.
  const double h = std::fmod(hue, 1.0) * 6.0;
  const double f = h - std::floor(h);
  const double p = 1.0 - saturation, q = 1.0 - saturation * f, t = 1.0 - saturation * (1.0 - f);
  switch (static_cast<int>(h)) {
    case 0: return {Channel(1), Channel(t), Channel(p)};
    case 1: return {Channel(q), Channel(1), Channel(p)};
    case 2: return {Channel(p), Channel(1), Channel(t)};
    case 3: return {Channel(p), Channel(q), Channel(1)};
    case 4: return {Channel(t), Channel(p), Channel(1)};
    default: return {Channel(1), Channel(p), Channel(q)};
  }
}

BmpPicture Blank(int width, int height, int bits_per_pixel, BmpHeader header) {
  BmpPicture picture;
  picture.width = width;
  picture.height = height;
  picture.bits_per_pixel = bits_per_pixel;
  picture.header = header;
  return picture;
}

BmpPicture Fractal() {
  BmpPicture picture = Blank(320, 240, 8, BmpHeader::Info40);
  for (int i = 0; i < 256; ++i) {
    // The hues go round once every 64 entries. Entry 255 is black, for points that reach the step
    // limit below.
    picture.palette.push_back(i == 255 ? Rgb{0, 0, 0} : FromHue(i / 64.0, 0.85));
  }
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const double cr = -2.2 + 3.0 * x / picture.width;
      const double ci = -1.125 + 2.25 * y / picture.height;
      double zr = 0, zi = 0;
      int n = 0;
      // The limit of 255 steps lets the count serve directly as an 8-bit palette index.
      while (n < 255 && zr * zr + zi * zi < 4.0) {
        // Held in a temporary because the new zi still needs the old zr.
        const double next = zr * zr - zi * zi + cr;
        zi = 2 * zr * zi + ci;
        zr = next;
        ++n;
      }
      picture.indices.push_back(static_cast<std::uint8_t>(n));
    }
  }
  return picture;
}

BmpPicture ColourWheel() {
  BmpPicture picture = Blank(256, 256, 24, BmpHeader::Info40);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const double dx = x - 127.5, dy = 127.5 - y;
      const double radius = std::sqrt(dx * dx + dy * dy) / 120.0;
      // Shifts the angle from -pi to pi into 0 to 1, the range FromHue expects.
      const double hue = std::atan2(dy, dx) / (2 * std::numbers::pi) + 0.5;
      picture.colours.push_back(radius > 1.0 ? Rgb{0, 0, 0} : FromHue(hue, radius));
    }
  }
  return picture;
}

// A blue-to-orange sky in 16 bands with rows of letter-like blocks across it.
BmpPicture Lettering() {
  BmpPicture picture = Blank(320, 200, 4, BmpHeader::Core12);
  for (int i = 0; i < 15; ++i) {
    picture.palette.push_back({Channel(0.1 + i / 16.0), Channel(0.2 + i / 40.0), Channel(0.8 - i / 20.0)});
  }
  picture.palette.push_back({255, 255, 255});
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // The last row gives 199 * 15 / 200 = 14, so entry 15, white, is left to the letters.
      std::uint8_t index = static_cast<std::uint8_t>(y * 15 / picture.height);
      const int line = (y - 30) / 24, in_line = (y - 30) % 24;
      const int column = (x - 16) / 12, in_column = (x - 16) % 12;
      if (y >= 30 && line < 6 && in_line < 14 && x >= 16 && column < 24 && in_column < 9) {
        // A letter: a few strokes chosen from its place in the text.
        const int shape = (line * 7 + column * 13) % 5;
        // Each higher shape adds a stroke: 0 is the left bar alone, then come top, middle, right
        // and bottom.
        const bool stroke = in_column < 2 || (shape > 0 && in_line < 2) ||
                            (shape > 1 && in_line >= 6 && in_line < 8) ||
                            (shape > 2 && in_column >= 7) || (shape == 4 && in_line >= 12);
        if (stroke && (line * 24 + column) % 6 != 5) index = 15;  // every sixth a space
      }
      picture.indices.push_back(index);
    }
  }
  return picture;
}

BmpPicture Pattern() {
  BmpPicture picture = Blank(250, 180, 1, BmpHeader::Core12);
  picture.palette = {{0, 0, 64}, {255, 240, 200}};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const double dx = x - 125.0, dy = y - 90.0;
      const bool ring = static_cast<int>(std::sqrt(dx * dx + dy * dy)) / 10 % 2 == 0;
      const bool check = ((x / 25) + (y / 20)) % 2 == 0;
      // Squares where check holds show the rings inverted. At the centre ring is true and check
      // false (5 + 4 is odd), giving index 1.
      picture.indices.push_back(ring != check ? 1 : 0);
    }
  }
  return picture;
}

constexpr SamplePicture samples[] = {
    {"fractal", "A fractal coastline", Fractal},
    {"wheel", "The colour wheel", ColourWheel},
    {"letters", "Letters in the evening sky", Lettering},
    {"rings", "Rings and squares", Pattern},
};

}  // namespace

std::span<const SamplePicture> SamplePictures() { return samples; }
