/*
 * Keeps the state of the live device contexts in one handle table, which the functions here reach
 * through FindDeviceContext or DeviceContexts. CreateDeviceContext stores the target with its
 * defaults, and DestroyDeviceContext drops the entry. In between, SelectObject and the setters
 * swap a single field and return its old value, which a caller can pass back later to restore it.
 */
#include "platform/gdi/device_context.h"

#include "platform/diagnostics.h"
#include "platform/gdi.h"
#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/handle_table.h"

namespace {

// Device-context handles: 0x8000..0x8FFF, apart from the GDI objects'.
HandleTable<DeviceContextState>& DeviceContexts() {
  // Built on the first call, so it does not depend on the order in which static objects are
  // initialised.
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
  // A handle of 0 means no context was stored, so nothing is counted and the releases can still
  // balance.
  if (dc != 0) CountObjectCreated(ObjectKind::DeviceContext);
  return dc;
}

void DestroyDeviceContext(HDC dc) {
  // Counted only when an entry was really removed; a second call with the same dead handle changes
  // no count.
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
  // Whatever is neither brush nor pen lands in the font slot, so palettes must be turned away
  // before this point.
  HGDIOBJ& slot = found->kind == GdiObjectKind::Brush ? state->brush
                  : found->kind == GdiObjectKind::Pen ? state->pen
                                                      : state->font;
  const HGDIOBJ previous = slot;
  slot = object;
  return previous;
}

namespace {

// The setters' common step: stores `value` in one field of the device context and gives back
// what the field held, or 0 (nothing changed) for an unknown handle or a value not `allowed`.
template <typename T>
T ExchangeState(HDC dc, T DeviceContextState::*field, T value, bool allowed = true) {
  DeviceContextState* state = FindDeviceContext(dc);
  // A 0 is not proof of failure for colours: replacing black text also returns 0, since black is
  // 0.
  if (state == nullptr || !allowed) return 0;
  const T previous = state->*field;
  state->*field = value;
  return previous;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  // Drops the top byte, so 0x02FF0000 is stored, and later returned, as 0x00FF0000.
  return ExchangeState(dc, &DeviceContextState::text_colour, colour & 0x00FFFFFFu);
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  return ExchangeState(dc, &DeviceContextState::background_colour, colour & 0x00FFFFFFu);
}

INT SetBkMode(HDC dc, INT mode) {
  return ExchangeState(dc, &DeviceContextState::background_mode, mode,
                       mode == TRANSPARENT || mode == OPAQUE);
}

INT SetStretchBltMode(HDC dc, INT mode) {
  return ExchangeState(dc, &DeviceContextState::stretch_mode, mode,
                       mode >= BLACKONWHITE && mode <= COLORONCOLOR);
}

INT GetStretchBltMode(HDC dc) {
  const DeviceContextState* state = FindDeviceContext(dc);
  return state != nullptr ? state->stretch_mode : 0;
}
