// How the window system hands GDI a place to draw: a device context made over the screen's
// frame, with the origin of the window's client area and the parts of the screen where that
// window shows (its visible region). GDI clips every drawing call to that region and tells the
// screen what it changed with MarkScreenDirty (platform/screen/screen.h).
#pragma once

#include <vector>

#include "platform/screen/screen.h"
#include "platform/types.h"

struct DrawTarget {
  Surface* surface = nullptr;
  POINT origin{0, 0};         // client (0, 0) in screen coordinates
  std::vector<RECT> visible;  // screen rectangles, not overlapping; empty: draws nothing
};

// A fresh device context with the platform's defaults: system font, black text on an opaque
// white background, stock black pen and white brush, BLACKONWHITE stretch mode, no palette.
// Counted as an ObjectKind::DeviceContext while it lives.
HDC CreateDeviceContext(const DrawTarget& target);
void DestroyDeviceContext(HDC dc);
// The target a device context draws into, or null for an unknown handle.
const DrawTarget* DeviceContextTarget(HDC dc);
