/*
 * Fills or frames a rectangle in a brush's colour through the painter, once the rectangle, device
 * context and brush have been checked; if a check fails, nothing is drawn and 0 is returned.
 */
#include "platform/gdi.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/painter.h"

namespace {

// The brush's colour when it paints at all.
const GdiObject* PaintingBrush(HBRUSH brush) {
  // A handle of another kind and a hollow brush both give null, so callers need one test.
  const GdiObject* object = FindGdiObject(brush, GdiObjectKind::Brush);
  return object != nullptr && !object->hollow ? object : nullptr;
}

}  // namespace

INT FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  const GdiObject* object = PaintingBrush(brush);
  if (rect == nullptr || FindDeviceContext(dc) == nullptr || object == nullptr) return 0;
  painter::FillSolidRect(dc, *rect, object->colour);
  return 1;
}

INT FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  const GdiObject* object = PaintingBrush(brush);
  if (rect == nullptr || FindDeviceContext(dc) == nullptr || object == nullptr) return 0;
  painter::FrameSolidRect(dc, *rect, object->colour, 1);
  return 1;
}
