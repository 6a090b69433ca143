// The GDI objects behind HGDIOBJ handles: brushes, pens, fonts and palettes. Stock objects live
// for the whole run and are not counted; every other object is counted under its ObjectKind
// (platform/diagnostics.h) from its creation to its deletion.
#pragma once

#include <vector>

#include "platform/types.h"

class FontFace;

enum class GdiObjectKind { Brush, Pen, Font, Palette };

struct GdiObject {
  GdiObjectKind kind = GdiObjectKind::Brush;
  bool stock = false;
  bool hollow = false;                // NULL_BRUSH, NULL_PEN: draws nothing
  COLORREF colour = 0;                // brushes and pens
  const FontFace* face = nullptr;     // fonts; never null for a font
  std::vector<PALETTEENTRY> entries;  // palettes
};

// Adds a counted object; 0 when no handle is left.
HGDIOBJ AddGdiObject(GdiObject object);
// The object of a handle (stock or not), or null.
GdiObject* FindGdiObject(HGDIOBJ handle);
// The object when it is of `kind`, else null.
GdiObject* FindGdiObject(HGDIOBJ handle, GdiObjectKind kind);
// The stock font every device context starts with.
HFONT SystemFontHandle();
