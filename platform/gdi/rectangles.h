// Rectangle arithmetic shared by the window system and the drawing code. Rectangles are
// half-open, as RECT is on this platform: right and bottom lie just outside.
#pragma once

#include <algorithm>

#include "platform/types.h"

// A point and a rectangle from coordinates reckoned in int (sums of INT values are int), each
// kept as the platform's 16-bit INT.
constexpr POINT Point(int x, int y) { return POINT{static_cast<INT>(x), static_cast<INT>(y)}; }
constexpr RECT Rect(int left, int top, int right, int bottom) {
  return RECT{static_cast<INT>(left), static_cast<INT>(top), static_cast<INT>(right),
              static_cast<INT>(bottom)};
}

inline bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Where the two meet; {0, 0, 0, 0} when they do not.
inline RECT IntersectRects(const RECT& a, const RECT& b) {
  const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  return IsEmptyRect(r) ? RECT{0, 0, 0, 0} : r;
}

// The smallest rectangle holding both; an empty one adds nothing.
inline RECT UnionRects(const RECT& a, const RECT& b) {
  if (IsEmptyRect(a)) return b;
  if (IsEmptyRect(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

inline RECT ShiftedRect(const RECT& r, int dx, int dy) {
  return Rect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
}

inline bool RectContains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
