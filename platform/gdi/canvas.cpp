/*
 * Reduces a target's visible region to clip boxes in screen coordinates once, at construction;
 * fills and inversions then pass client rectangles through for_each_span, which adds the origin
 * and cuts them to each box. The spans touched grow a single bounding box, which the destructor
 * reports, so the screen hears of changes only when the canvas goes away.
 */
#include "platform/gdi/canvas.h"

#include <algorithm>

#include "platform/gdi/rectangles.h"
#include "platform/screen/screen.h"

Canvas::Canvas(const DrawTarget& target, const std::optional<RECT>& clip) {
  // With no pixels clips_ stays empty, so later drawing calls do nothing.
  if (target.surface == nullptr || target.surface->pixels == nullptr) return;
  surface_ = *target.surface;
  origin_x_ = target.origin.x;
  origin_y_ = target.origin.y;
  for (const RECT& v : target.visible) {
    Box box{std::max(0, static_cast<int>(v.left)), std::max(0, static_cast<int>(v.top)),
            std::min(surface_.width, static_cast<int>(v.right)),
            std::min(surface_.height, static_cast<int>(v.bottom))};
    if (clip) {
      box.left = std::max(box.left, clip->left + origin_x_);
      box.top = std::max(box.top, clip->top + origin_y_);
      box.right = std::min(box.right, clip->right + origin_x_);
      box.bottom = std::min(box.bottom, clip->bottom + origin_y_);
    }
    // Empty boxes must stay out: their crossed edges would distort the union in client_bounds.
    if (box.right > box.left && box.bottom > box.top) clips_.push_back(box);
  }
}

Canvas::~Canvas() {
  if (!dirty_) return;
  MarkScreenDirty(Rect(dirty_->left, dirty_->top, dirty_->right, dirty_->bottom));
}

void Canvas::mark(int x0, int y0, int x1, int y1) {
  if (!dirty_) {
    dirty_ = Box{x0, y0, x1, y1};
    return;
  }
  dirty_->left = std::min(dirty_->left, x0);
  dirty_->top = std::min(dirty_->top, y0);
  dirty_->right = std::max(dirty_->right, x1);
  dirty_->bottom = std::max(dirty_->bottom, y1);
}

void Canvas::fill(const RECT& r, std::uint32_t pixel) {
  for_each_span(r.left, r.top, r.right, r.bottom, [pixel](std::uint32_t* row, int x0, int x1, int) {
    std::fill(row + x0, row + x1, pixel);
  });
}

void Canvas::invert(const RECT& r) {
  for_each_span(r.left, r.top, r.right, r.bottom, [](std::uint32_t* row, int x0, int x1, int) {
    // Leaves the top byte alone. Boxes must not overlap, or a shared pixel would flip back.
    for (int x = x0; x < x1; ++x) row[x] ^= 0x00FFFFFFu;
  });
}

RECT Canvas::client_bounds() const {
  if (clips_.empty()) return RECT{0, 0, 0, 0};
  Box box = clips_.front();
  for (const Box& clip : clips_) {
    box.left = std::min(box.left, clip.left);
    box.top = std::min(box.top, clip.top);
    box.right = std::max(box.right, clip.right);
    box.bottom = std::max(box.bottom, clip.bottom);
  }
  return Rect(box.left - origin_x_, box.top - origin_y_, box.right - origin_x_,
              box.bottom - origin_y_);
}

std::uint32_t BlendPixel(std::uint32_t under, std::uint32_t pixel, unsigned coverage) {
  // Also keeps 255 - coverage, which is unsigned, from wrapping below.
  if (coverage >= 255) return pixel;
  std::uint32_t out = 0;
  for (unsigned shift = 0; shift <= 16; shift += 8) {
    const unsigned a = (under >> shift) & 0xFFu;
    const unsigned b = (pixel >> shift) & 0xFFu;
    // Adding 127 rounds to nearest: a 0, b 1, coverage 128 gives 255 / 255 = 1, not 0.
    const unsigned mixed = (a * (255 - coverage) + b * coverage + 127) / 255;
    out |= mixed << shift;
  }
  return out;
}
