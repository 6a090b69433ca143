/*
 * Keeps all GDI objects in one handle table and ties their creation and deletion to the diagnostic
 * counts. Ordinary objects enter through AddGdiObject, which counts them, and leave through
 * DeleteObject, which takes them off the count. Stock objects are made on first request, go into
 * the same table without being counted, and are not removed by DeleteObject.
 */
#include "platform/gdi/gdi_objects.h"

#include <array>
#include <cstddef>
#include <utility>

#include "platform/diagnostics.h"
#include "platform/gdi.h"
#include "platform/gdi/dc_state.h"
#include "platform/gdi/font.h"
#include "platform/gdi/handle_table.h"

namespace {

// GDI object handles: 0x1000..0x7FFF (device contexts use another range).
HandleTable<GdiObject>& Objects() {
  static HandleTable<GdiObject> table(0x1000, 0x7000);
  return table;
}

ObjectKind CountedKind(GdiObjectKind kind) {
  switch (kind) {
    case GdiObjectKind::Brush: return ObjectKind::Brush;
    case GdiObjectKind::Palette: return ObjectKind::Palette;
    case GdiObjectKind::Font: return ObjectKind::Font;
    case GdiObjectKind::Pen: break;  // only the stock pens exist, and stock objects are not counted
  }
  return ObjectKind::Brush;
}

// Cases set only what differs from a default GdiObject, a solid brush of colour 0; BLACK_PEN
// therefore changes just the kind.
GdiObject StockObject(INT which) {
  GdiObject object;
  object.stock = true;
  switch (which) {
    case WHITE_BRUSH: object.colour = RGB(255, 255, 255); break;
    case LTGRAY_BRUSH: object.colour = RGB(192, 192, 192); break;
    case GRAY_BRUSH: object.colour = RGB(128, 128, 128); break;
    case DKGRAY_BRUSH: object.colour = RGB(64, 64, 64); break;
    case BLACK_BRUSH: object.colour = RGB(0, 0, 0); break;
    case NULL_BRUSH: object.hollow = true; break;
    case WHITE_PEN:
      object.kind = GdiObjectKind::Pen;
      object.colour = RGB(255, 255, 255);
      break;
    case BLACK_PEN: object.kind = GdiObjectKind::Pen; break;
    case NULL_PEN:
      object.kind = GdiObjectKind::Pen;
      object.hollow = true;
      break;
    case SYSTEM_FONT:
      object.kind = GdiObjectKind::Font;
      object.face = &SystemFontFace();
      break;
  }
  return object;
}

}  // namespace

// Counts only when a handle was given, so a full table does not leave a creation that no deletion
// can balance.
HGDIOBJ AddGdiObject(GdiObject object) {
  const GdiObjectKind kind = object.kind;
  const HGDIOBJ handle = Objects().add(std::move(object));
  if (handle != 0) CountObjectCreated(CountedKind(kind));
  return handle;
}

// The pointer leads into the table's vector, which may move its objects when it grows. Do not keep
// it across a call that can add an object, GetStockObject included.
GdiObject* FindGdiObject(HGDIOBJ handle) { return Objects().find(handle); }

GdiObject* FindGdiObject(HGDIOBJ handle, GdiObjectKind kind) {
  GdiObject* object = Objects().find(handle);
  return object != nullptr && object->kind == kind ? object : nullptr;
}

// Each stock number keeps its handle after the first call, so repeated calls give the same one.
// Numbers between NULL_PEN and SYSTEM_FONT are refused. If the table is full, the 0 stays and the
// next call tries again.
HGDIOBJ GetStockObject(INT which) {
  constexpr std::size_t kStockCount = SYSTEM_FONT + 1;
  static std::array<HGDIOBJ, kStockCount> handles{};
  const bool known = (which >= WHITE_BRUSH && which <= NULL_PEN) || which == SYSTEM_FONT;
  if (!known) return 0;
  HGDIOBJ& handle = handles[static_cast<std::size_t>(which)];
  if (handle == 0) handle = Objects().add(StockObject(which));
  return handle;
}

HFONT SystemFontHandle() { return GetStockObject(SYSTEM_FONT); }

BOOL DeleteObject(HGDIOBJ handle) {
  GdiObject* object = Objects().find(handle);
  if (object == nullptr) return FALSE;
  if (object->stock) return TRUE;  // stock objects stay; deleting one is harmless
  // Refusing here keeps a device context from holding a handle whose object is gone.
  if (IsSelectedInAnyDeviceContext(handle)) return FALSE;
  // Copied first, because remove() destroys the object that `object` points to.
  const GdiObjectKind kind = object->kind;
  Objects().remove(handle);
  CountObjectReleased(CountedKind(kind));
  return TRUE;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  GdiObject brush;
  // Keeps the three colour bytes and drops the top one: 0x02112233 becomes 0x00112233.
  brush.colour = colour & 0x00FFFFFFu;
  return AddGdiObject(std::move(brush));
}
