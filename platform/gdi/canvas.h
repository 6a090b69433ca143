// The pixel layer under every drawing call: a DrawTarget seen in client coordinates, clipped to
// the target's visible region, the surface's bounds and an optional extra rectangle. It knows
// nothing of windows or device contexts. What it changes is reported with MarkScreenDirty when
// the canvas goes away.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/rectangles.h"
#include "platform/types.h"

// A screen pixel (0x00RRGGBB) from a COLORREF (0x00BBGGRR).
inline constexpr std::uint32_t PixelOf(COLORREF colour) {
  return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

class Canvas {
 public:
  // `clip`, in client coordinates, narrows the drawing further when given.
  explicit Canvas(const DrawTarget& target, const std::optional<RECT>& clip = std::nullopt);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Calls span(row, x_begin, x_end, client_y) for every clipped run of pixels of `client_rect`:
  // `row` points at the pixel of client column 0 on that line (index it with client x; only
  // [x_begin, x_end) may be touched), and marks those pixels changed. Coordinates are ints so
  // that callers may pass rectangles beyond the 16-bit range.
  template <typename Span>
  void for_each_span(int left, int top, int right, int bottom, Span&& span) {
    for (const Box& clip : clips_) {
      const int x0 = left + origin_x_ > clip.left ? left + origin_x_ : clip.left;
      const int x1 = right + origin_x_ < clip.right ? right + origin_x_ : clip.right;
      const int y0 = top + origin_y_ > clip.top ? top + origin_y_ : clip.top;
      const int y1 = bottom + origin_y_ < clip.bottom ? bottom + origin_y_ : clip.bottom;
      if (x1 <= x0 || y1 <= y0) continue;
      mark(x0, y0, x1, y1);
      for (int y = y0; y < y1; ++y) {
        std::uint32_t* row =
            surface_.pixels + static_cast<std::ptrdiff_t>(y) * surface_.stride + origin_x_;
        span(row, x0 - origin_x_, x1 - origin_x_, y - origin_y_);
      }
    }
  }

  void fill(const RECT& client_rect, std::uint32_t pixel);
  void invert(const RECT& client_rect);
  // The smallest client rectangle holding everything the canvas may draw; empty when nothing.
  RECT client_bounds() const;

 private:
  struct Box {
    int left, top, right, bottom;
  };
  void mark(int x0, int y0, int x1, int y1);

  Surface surface_{};
  int origin_x_ = 0;
  int origin_y_ = 0;
  std::vector<Box> clips_;  // screen coordinates
  std::optional<Box> dirty_;
};

// Blends `pixel` over `under` with coverage 0..255, channel by channel, rounding to nearest.
std::uint32_t BlendPixel(std::uint32_t under, std::uint32_t pixel, unsigned coverage);
