#include "tools/samples/sample_pictures.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

SampleImage BlankImage(int width, int height, int bits_per_pixel) {
  SampleImage image;
  image.width = width;
  image.height = height;
  image.bits_per_pixel = bits_per_pixel;
  image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  return image;
}

std::uint32_t& PixelAt(SampleImage& image, int x, int y) {
  return image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                      static_cast<std::size_t>(x)];
}

std::uint8_t Channel(double value) {
  const double clamped = value < 0 ? 0 : (value > 1 ? 1 : value);
  return static_cast<std::uint8_t>(std::lround(clamped * 255.0));
}

// Hue 0..1 around the circle, saturation and value 0..1.
Rgb FromHsv(double hue, double saturation, double value) {
  const double h = (hue - std::floor(hue)) * 6.0;
  const int sector = static_cast<int>(h) % 6;
  const double f = h - std::floor(h);
  const double p = value * (1 - saturation);
  const double q = value * (1 - saturation * f);
  const double t = value * (1 - saturation * (1 - f));
  switch (sector) {
    case 0: return {Channel(value), Channel(t), Channel(p)};
    case 1: return {Channel(q), Channel(value), Channel(p)};
    case 2: return {Channel(p), Channel(value), Channel(t)};
    case 3: return {Channel(p), Channel(q), Channel(value)};
    case 4: return {Channel(t), Channel(p), Channel(value)};
    default: return {Channel(value), Channel(p), Channel(q)};
  }
}

SampleImage DrawRings() {
  constexpr int kWidth = 640, kHeight = 480;
  SampleImage image = BlankImage(kWidth, kHeight, 1);
  image.palette = {{0, 0, 64}, {240, 220, 120}};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double dx = x - kWidth / 2.0, dy = y - kHeight / 2.0;
      PixelAt(image, x, y) = static_cast<std::uint32_t>(std::sqrt(dx * dx + dy * dy) / 12.0) % 2;
    }
  }
  return image;
}

SampleImage DrawGradient() {
  constexpr int kWidth = 640, kHeight = 480;
  SampleImage image = BlankImage(kWidth, kHeight, 4);
  // Entries 0 to 14: a blue-to-amber ramp; entry 15: the ink of the text-like shapes.
  for (int i = 0; i < 15; ++i) {
    const double t = i / 14.0;
    image.palette.push_back({Channel(0.1 + 0.8 * t), Channel(0.2 + 0.5 * t), Channel(0.6 - 0.5 * t)});
  }
  image.palette.push_back({250, 250, 250});
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      PixelAt(image, x, y) = static_cast<std::uint32_t>((x + y) * 15 / (kWidth + kHeight));
  // Lines of "words": runs of narrow glyph boxes of varying widths, from a fixed generator.
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  for (int line_top = 40; line_top + 14 < kHeight - 40; line_top += 24) {
    int x = 40 + static_cast<int>(next(30));
    while (x < kWidth - 60) {
      const int letters = 2 + static_cast<int>(next(8));
      for (int l = 0; l < letters && x < kWidth - 48; ++l) {
        const int glyph_width = 5 + static_cast<int>(next(4));
        const int ascent = next(3) == 0 ? 0 : 4;  // some letters are tall
        const std::uint32_t shape = next(256);
        for (int gy = ascent; gy < 14; ++gy)
          for (int gx = 0; gx < glyph_width; ++gx) {
            // Strokes: the left or right edge, the top, the middle or the baseline, by shape bits.
            const bool stroke = ((shape & 1) && gx < 2) || ((shape & 2) && gx >= glyph_width - 2) ||
                                ((shape & 4) && gy == ascent) || ((shape & 8) && gy == 9) ||
                                gy == 13;
            if (stroke) PixelAt(image, x + gx, line_top + gy) = 15;
          }
        x += glyph_width + 2;
      }
      x += 8;
    }
  }
  return image;
}

SampleImage DrawFractal() {
  constexpr int kWidth = 640, kHeight = 480, kMaxIterations = 255;
  SampleImage image = BlankImage(kWidth, kHeight, 8);
  for (int i = 0; i < 255; ++i) image.palette.push_back(FromHsv(i / 64.0, 0.8, 0.4 + 0.6 * (i % 32) / 31.0));
  image.palette.push_back({0, 0, 0});  // inside the set
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double cr = -2.2 + 3.2 * x / kWidth, ci = -1.2 + 2.4 * y / kHeight;
      double zr = 0, zi = 0;
      int n = 0;
      while (n < kMaxIterations && zr * zr + zi * zi < 4.0) {
        const double t = zr * zr - zi * zi + cr;
        zi = 2 * zr * zi + ci;
        zr = t;
        ++n;
      }
      PixelAt(image, x, y) = static_cast<std::uint32_t>(n);
    }
  }
  return image;
}

SampleImage DrawWheel() {
  constexpr int kSize = 480;
  SampleImage image = BlankImage(kSize, kSize, 24);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double dx = x - kSize / 2.0, dy = kSize / 2.0 - y;
      const double radius = std::sqrt(dx * dx + dy * dy) / (kSize / 2.0 - 8);
      Rgb colour{16, 16, 16};
      if (radius <= 1.0)
        colour = FromHsv(std::atan2(dy, dx) / (2 * std::numbers::pi) + 0.5, radius, 1.0);
      PixelAt(image, x, y) = (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) |
                             colour.blue;
    }
  }
  return image;
}

}  // namespace

std::vector<SamplePicture> DrawSamplePictures() {
  std::vector<SamplePicture> pictures;
  pictures.push_back({"rings", "Rings", BmpHeader::Core, DrawRings()});
  pictures.push_back({"gradient", "Gradient and Text", BmpHeader::Info, DrawGradient()});
  pictures.push_back({"fractal", "Fractal", BmpHeader::Info, DrawFractal()});
  pictures.push_back({"wheel", "Colour Wheel", BmpHeader::Core, DrawWheel()});
  return pictures;
}
