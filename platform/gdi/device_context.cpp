#include "platform/gdi/device_context.h"

#include "platform/diagnostics.h"
#include "platform/gdi.h"
#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/handle_table.h"

namespace {

// Device-context handles: 0x8000..0x8FFF, apart from the GDI objects'.
HandleTable<DeviceContextState>& DeviceContexts() {
  static HandleTable<DeviceContextState> table(0x8000, 0x1000);
  return table;
}

}  // namespace

HDC CreateDeviceContext(const DrawTarget& target) {
  DeviceContextState state;
  state.target = target;
  state.brush = GetStockObject(WHITE_BRUSH);
  state.pen = GetStockObject(BLACK_PEN);
  state.font = SystemFontHandle();
  const HDC dc = DeviceContexts().add(std::move(state));
  if (dc != 0) CountObjectCreated(ObjectKind::DeviceContext);
  return dc;
}

void DestroyDeviceContext(HDC dc) {
  if (DeviceContexts().remove(dc)) CountObjectReleased(ObjectKind::DeviceContext);
}

const DrawTarget* DeviceContextTarget(HDC dc) {
  const DeviceContextState* state = FindDeviceContext(dc);
  return state != nullptr ? &state->target : nullptr;
}

DeviceContextState* FindDeviceContext(HDC dc) { return DeviceContexts().find(dc); }

bool IsSelectedInAnyDeviceContext(HGDIOBJ object) {
  bool selected = false;
  DeviceContexts().for_each([&](const DeviceContextState& state) {
    if (state.brush == object || state.pen == object || state.font == object ||
        state.palette == object) {
      selected = true;
    }
  });
  return selected;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContextState* state = FindDeviceContext(dc);
  const GdiObject* found = FindGdiObject(object);
  if (state == nullptr || found == nullptr) return 0;
  if (found->kind == GdiObjectKind::Palette) return 0;  // palettes go in with SelectPalette
  HGDIOBJ& slot = found->kind == GdiObjectKind::Brush ? state->brush
                  : found->kind == GdiObjectKind::Pen ? state->pen
                                                      : state->font;
  const HGDIOBJ previous = slot;
  slot = object;
  return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  DeviceContextState* state = FindDeviceContext(dc);
  if (state == nullptr) return 0;
  const COLORREF previous = state->text_colour;
  state->text_colour = colour & 0x00FFFFFFu;
  return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  DeviceContextState* state = FindDeviceContext(dc);
  if (state == nullptr) return 0;
  const COLORREF previous = state->background_colour;
  state->background_colour = colour & 0x00FFFFFFu;
  return previous;
}

INT SetBkMode(HDC dc, INT mode) {
  DeviceContextState* state = FindDeviceContext(dc);
  if (state == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const INT previous = state->background_mode;
  state->background_mode = mode;
  return previous;
}

INT SetStretchBltMode(HDC dc, INT mode) {
  DeviceContextState* state = FindDeviceContext(dc);
  if (state == nullptr || mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
  const INT previous = state->stretch_mode;
  state->stretch_mode = mode;
  return previous;
}

INT GetStretchBltMode(HDC dc) {
  const DeviceContextState* state = FindDeviceContext(dc);
  return state != nullptr ? state->stretch_mode : 0;
}
