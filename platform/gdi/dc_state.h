// What a device context holds, for the drawing calls of this folder.
#pragma once

#include "platform/gdi/device_context.h"
#include "platform/types.h"

struct DeviceContextState {
  DrawTarget target;
  HBRUSH brush = 0;
  HGDIOBJ pen = 0;
  HFONT font = 0;
  HPALETTE palette = 0;
  COLORREF text_colour = RGB(0, 0, 0);
  COLORREF background_colour = RGB(255, 255, 255);
  INT background_mode = OPAQUE;
  INT stretch_mode = BLACKONWHITE;
};

// The state of a live device context, or null for an unknown handle.
DeviceContextState* FindDeviceContext(HDC dc);
// Whether any live device context has `object` selected (such an object cannot be deleted).
bool IsSelectedInAnyDeviceContext(HGDIOBJ object);
