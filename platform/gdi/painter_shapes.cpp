// The painter's rectangles, lines and 3-D edges.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/canvas.h"
#include "platform/gdi/dc_state.h"
#include "platform/gdi/painter.h"
#include "platform/gdi/rectangles.h"

namespace painter {
namespace {

const DrawTarget* TargetOf(HDC dc) {
  const DeviceContextState* state = FindDeviceContext(dc);
  return state != nullptr ? &state->target : nullptr;
}

// A rectangle no wider or no higher than twice `by` comes out with edges that meet or cross, which
// IsEmptyRect reports as empty; DrawPushButton counts on that.
RECT Inset(const RECT& r, int by) {
  return Rect(r.left + by, r.top + by, r.right - by, r.bottom - by);
}

void FillBand(Canvas& canvas, int left, int top, int right, int bottom, COLORREF colour) {
  canvas.fill(Rect(left, top, right, bottom), PixelOf(colour));
}

}  // namespace

void FillSolidRect(HDC dc, const RECT& rect, COLORREF colour) {
  const DrawTarget* target = TargetOf(dc);
  if (target == nullptr) return;
  Canvas canvas(*target);
  canvas.fill(rect, PixelOf(colour));
}

void FrameSolidRect(HDC dc, const RECT& rect, COLORREF colour, INT thickness) {
  const DrawTarget* target = TargetOf(dc);
  if (target == nullptr || thickness < 1 || IsEmptyRect(rect)) return;
  Canvas canvas(*target);
  const int t = thickness;
  // At this size the bands leave no inside, and on a side thinner than `t` they would run outside
  // `rect`: with a width of 1 and t = 2, the left band would end at left + 2.
  if (rect.right - rect.left <= 2 * t || rect.bottom - rect.top <= 2 * t) {
    canvas.fill(rect, PixelOf(colour));
    return;
  }
  FillBand(canvas, rect.left, rect.top, rect.right, rect.top + t, colour);
  FillBand(canvas, rect.left, rect.bottom - t, rect.right, rect.bottom, colour);
  // The top and bottom bands own the corners, so the side bands stop `t` pixels short of them and
  // no pixel is filled twice.
  FillBand(canvas, rect.left, rect.top + t, rect.left + t, rect.bottom - t, colour);
  FillBand(canvas, rect.right - t, rect.top + t, rect.right, rect.bottom - t, colour);
}

void InvertRect(HDC dc, const RECT& rect) {
  const DrawTarget* target = TargetOf(dc);
  if (target == nullptr) return;
  Canvas canvas(*target);
  canvas.invert(rect);
}

void DrawLine(HDC dc, POINT from, POINT to, COLORREF colour) {
  const DrawTarget* target = TargetOf(dc);
  if (target == nullptr) return;
  Canvas canvas(*target);
  const std::uint32_t pixel = PixelOf(colour);
  int x = from.x;
  int y = from.y;
  const int dx = std::abs(to.x - from.x);
  // Kept negative so that one error term can weigh both axes. From (0, 0) to (3, 1), dx is 3, dy
  // is -1 and the error starts at 2; the pixels drawn are (0, 0), (1, 0) and (2, 1).
  const int dy = -std::abs(to.y - from.y);
  const int step_x = from.x < to.x ? 1 : -1;
  const int step_y = from.y < to.y ? 1 : -1;
  int error = dx + dy;
  // Testing before drawing is what leaves the end point out; two equal points draw nothing.
  while (x != to.x || y != to.y) {
    canvas.fill(Rect(x, y, x + 1, y + 1), pixel);
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += step_x;
    }
    if (twice <= dx) {
      error += dx;
      y += step_y;
    }
  }
}

void DrawBevel(HDC dc, const RECT& rect, Bevel bevel, INT light_width, INT shadow_width) {
  const DrawTarget* target = TargetOf(dc);
  if (target == nullptr || IsEmptyRect(rect)) return;
  Canvas canvas(*target);
  const COLORREF top_left = bevel == Bevel::Raised ? kWhite : kDarkGrey;
  const COLORREF bottom_right = bevel == Bevel::Raised ? kDarkGrey : kWhite;
  // The widths change sides together with the colours, so dark grey keeps shadow_width in both
  // looks.
  const int top_width = bevel == Bevel::Raised ? light_width : shadow_width;
  const int bottom_width = bevel == Bevel::Raised ? shadow_width : light_width;
  // Top and left first; the bottom and right bands then take the corners they share with them.
  for (int i = 0; i < top_width; ++i) {
    FillBand(canvas, rect.left + i, rect.top + i, rect.right - i, rect.top + i + 1, top_left);
    FillBand(canvas, rect.left + i, rect.top + i, rect.left + i + 1, rect.bottom - i, top_left);
  }
  for (int i = 0; i < bottom_width; ++i) {
    // Each further band is one pixel shorter at both ends, which slants the joint: raised with
    // widths 1 and 2, (left, bottom - 1) and (left + 1, bottom - 2) are shadow while (left, bottom
    // - 2) stays light.
    FillBand(canvas, rect.left + i, rect.bottom - i - 1, rect.right - i, rect.bottom - i,
             bottom_right);
    FillBand(canvas, rect.right - i - 1, rect.top + i, rect.right - i, rect.bottom - i,
             bottom_right);
  }
}

RECT DrawPushButton(HDC dc, const RECT& rect, bool pressed, bool is_default) {
  const int frame = is_default ? 2 : 1;
  const RECT face = Inset(rect, frame);
  const DrawTarget* target = TargetOf(dc);
  // A button too small to have a face gets no frame either; the caller still receives the empty
  // rectangle.
  if (target == nullptr || IsEmptyRect(face)) return face;
  {
    // The braces end this canvas before FillSolidRect and DrawBevel open their own on the same DC.
    Canvas canvas(*target);
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    // The frame leaves its four corner pixels alone: the rounded look.
    FillBand(canvas, l + 1, t, r - 1, t + frame, kBlack);
    FillBand(canvas, l + 1, b - frame, r - 1, b, kBlack);
    FillBand(canvas, l, t + 1, l + frame, b - 1, kBlack);
    FillBand(canvas, r - frame, t + 1, r, b - 1, kBlack);
    canvas.fill(face, PixelOf(kLightGrey));
  }
  if (pressed) {
    FillSolidRect(dc, Rect(face.left, face.top, face.right, face.top + 1), kDarkGrey);
    FillSolidRect(dc, Rect(face.left, face.top, face.left + 1, face.bottom), kDarkGrey);
    return Rect(face.left + 2, face.top + 2, face.right, face.bottom);
  }
  DrawBevel(dc, face, Bevel::Raised, 1, 2);
  // The amounts taken off match the bevel widths 1 and 2 passed above; change them together.
  return Rect(face.left + 1, face.top + 1, face.right - 2, face.bottom - 2);
}

void DrawFocusRect(HDC dc, const RECT& rect) {
  const DrawTarget* target = TargetOf(dc);
  if (target == nullptr || IsEmptyRect(rect)) return;
  Canvas canvas(*target);
  // Walk the border once, clockwise from the top-left corner, inverting every other pixel.
  const int w = rect.right - rect.left;
  const int h = rect.bottom - rect.top;
  auto dot = [&](int x, int y, int step) {
    if (step % 2 != 0) return;
    canvas.invert(Rect(x, y, x + 1, y + 1));
  };
  // The count runs on around the corners, so the dots keep alternating. For 4 x 3 pixels the steps
  // are 0 to 9: the last, odd and left alone, lies next to the inverted first one.
  int step = 0;
  for (int x = 0; x < w; ++x) dot(rect.left + x, rect.top, step++);
  // With a single row, the bottom pass would go back over the top one and invert its dots away; a
  // single column has the same problem with the left pass.
  if (h == 1) return;
  for (int y = 1; y < h; ++y) dot(rect.right - 1, rect.top + y, step++);
  if (w == 1) return;
  for (int x = w - 2; x >= 0; --x) dot(rect.left + x, rect.bottom - 1, step++);
  for (int y = h - 2; y >= 1; --y) dot(rect.left, rect.top + y, step++);
}

}  // namespace painter
