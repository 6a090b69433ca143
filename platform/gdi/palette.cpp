#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/gdi.h"
#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/global_bounds.h"

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (palette == nullptr) return 0;
  GdiObject object;
  object.kind = GdiObjectKind::Palette;
  WORD count = 0;
  std::memcpy(&count, &palette->palNumEntries, sizeof count);
  // The entries follow the head in the caller's block, past the one the struct declares.
  const auto* first =
      reinterpret_cast<const unsigned char*>(palette) + offsetof(LOGPALETTE, palPalEntry);
  // A head in a global block whose count claims more entries than the block holds gives only
  // the entries that are there.
  if (const auto room = BytesToBlockEnd(palette)) {
    const std::size_t head = offsetof(LOGPALETTE, palPalEntry);
    const std::size_t fits = *room > head ? (*room - head) / sizeof(PALETTEENTRY) : 0;
    if (count > fits) count = static_cast<WORD>(fits);
  }
  object.entries.resize(count);
  if (count != 0) std::memcpy(object.entries.data(), first, count * sizeof(PALETTEENTRY));
  return AddGdiObject(std::move(object));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  DeviceContextState* state = FindDeviceContext(dc);
  if (state == nullptr || FindGdiObject(palette, GdiObjectKind::Palette) == nullptr) return 0;
  const HPALETTE previous = state->palette;
  state->palette = palette;
  return previous;
}

UINT RealizePalette(HDC dc) {
  const DeviceContextState* state = FindDeviceContext(dc);
  if (state == nullptr) return 0;
  const GdiObject* palette = FindGdiObject(state->palette, GdiObjectKind::Palette);
  if (palette == nullptr) return 0;
  return static_cast<UINT>(palette->entries.size());
}
