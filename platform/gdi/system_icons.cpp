// The system's own icons, drawn in code on a 32 x 32 grid with hard edges, in the 16-colour style
// of the platform's icons. Shapes are tested at pixel centres.
#include <cmath>
#include <functional>
#include <utility>

#include "platform/gdi/canvas.h"
#include "platform/gdi/font.h"
#include "platform/gdi/icon_image.h"

namespace {

constexpr int kSize = 32;
// The top byte is 0 in all of these colours, so none of them can be mistaken for
// kTransparentPixel.
constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000;
constexpr std::uint32_t kDarkRed = 0x800000, kYellow = 0xFFFF00, kBlue = 0x0000FF;
constexpr std::uint32_t kNavy = 0x000080, kGreen = 0x008000, kDarkGreen = 0x004000;
constexpr std::uint32_t kGrey = 0xC0C0C0;

// Holds one 32 x 32 image that starts transparent. Each call overwrites what earlier calls
// painted, so shapes must be drawn from back to front, and take() comes last because it moves the
// image out.
class IconPainter {
 public:
  IconPainter() {
    image_.width = image_.height = kSize;
    image_.pixels.assign(kSize * kSize, kTransparentPixel);
  }

  // Paints every pixel whose centre satisfies `inside`.
  void shape(std::uint32_t pixel, const std::function<bool(double, double)>& inside) {
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (inside(x + 0.5, y + 0.5))
          image_.pixels[static_cast<std::size_t>(y * kSize + x)] = pixel;
      }
    }
  }
  // With centre 16 and radius 15 the disc covers columns 1 to 30: column 0 has its centre 15.5
  // away.
  void disc(double cx, double cy, double r, std::uint32_t pixel) {
    shape(pixel,
          [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; });
  }
  // Pixel centres never fall on whole-number edges, so this acts as a half-open rectangle: 3 to 29
  // covers columns 3 to 28.
  void rect(int left, int top, int right, int bottom, std::uint32_t pixel) {
    shape(pixel,
          [=](double x, double y) { return x > left && x < right && y > top && y < bottom; });
  }
  // A line of `width` pixels from (x0, y0) to (x1, y1), square-ended.
  void bar(double x0, double y0, double x1, double y1, double width, std::uint32_t pixel) {
    shape(pixel, [=](double x, double y) {
      const double dx = x1 - x0, dy = y1 - y0;
      // How far along the line the nearest point lies, from 0 at the start to 1 at the end.
      // Cutting outside that range makes the ends square. The two end points must differ, since
      // the squared length is the divisor.
      const double t = ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy);
      if (t < 0 || t > 1) return false;
      const double px = x0 + t * dx - x, py = y0 + t * dy - y;
      // Compares squares to avoid a root: width 4 allows a distance of 2, squared 4.
      return px * px + py * py <= width * width / 4;
    });
  }
  void triangle(double ax, double ay, double bx, double by, double cx, double cy,
                std::uint32_t pixel) {
    shape(pixel, [=](double x, double y) {
      auto side = [&](double px, double py, double qx, double qy) {
        // The sign tells on which side of the edge from p to q the point lies, and 0 means on it.
        // Accepting all of one sign or all of the other makes the order of the corners
        // unimportant.
        return (qx - px) * (y - py) - (qy - py) * (x - px);
      };
      const double s1 = side(ax, ay, bx, by), s2 = side(bx, by, cx, cy), s3 = side(cx, cy, ax, ay);
      return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    });
  }
  // A character of the bold face, centred on (cx, cy), with hard edges.
  void character(char c, double cx, double cy, std::uint32_t pixel) {
    static const FontFace& face = *FindPointFontFace("Helv", 16, true);  // 21 pixels
    const Glyph& g = face.glyph(static_cast<BYTE>(c));
    // A glyph 9 wide centred on 16 starts at 11.5, rounded to 12.
    const int left = static_cast<int>(std::lround(cx - g.width / 2.0));
    const int top = static_cast<int>(std::lround(cy - g.height / 2.0));
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        const int ix = left + x, iy = top + y;
        if (ix < 0 || iy < 0 || ix >= kSize || iy >= kSize) continue;
        // Coverage from 128 up becomes solid colour and the rest leaves the background, so no
        // blended shades appear.
        if (g.coverage[static_cast<std::size_t>(y * g.width + x)] >= 128) {
          image_.pixels[static_cast<std::size_t>(iy * kSize + ix)] = pixel;
        }
      }
    }
  }
  IconImage take() { return std::move(image_); }

 private:
  IconImage image_;
};

}  // namespace

IconImage SystemIcon(WORD id) {
  IconPainter p;
  switch (id) {
    case IDI_HAND_ID:
      p.disc(16, 16, 15, kDarkRed);
      // The smaller disc leaves a darker rim 1.5 wide.
      p.disc(16, 16, 13.5, kRed);
      p.bar(10, 10, 22, 22, 4, kWhite);
      p.bar(22, 10, 10, 22, 4, kWhite);
      break;
    case IDI_QUESTION_ID:
      p.disc(16, 16, 15, kDarkGreen);
      p.disc(16, 16, 13.5, kGreen);
      p.character('?', 16, 16, kWhite);
      break;
    case IDI_EXCLAMATION_ID:
      p.triangle(16, 0.5, 31.5, 30, 0.5, 30, kBlack);
      // The inner triangle leaves a black outline around the yellow.
      p.triangle(16, 3.5, 28.5, 28.5, 3.5, 28.5, kYellow);
      p.character('!', 16, 19, kBlack);
      break;
    case IDI_ASTERISK_ID:
      p.disc(16, 16, 15, kNavy);
      p.disc(16, 16, 13.5, kBlue);
      p.character('i', 16, 16, kWhite);
      break;
    case IDI_APPLICATION_ID:
      p.rect(2, 4, 30, 28, kBlack);
      // One pixel smaller on each side, which leaves a black border; the caption strip then covers
      // rows 5 to 9 of the white.
      p.rect(3, 5, 29, 27, kWhite);
      p.rect(3, 5, 29, 10, kNavy);
      p.rect(4, 6, 8, 9, kGrey);
      break;
    default: return IconImage{};
  }
  return p.take();
}
