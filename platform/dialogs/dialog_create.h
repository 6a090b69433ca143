// Dialog templates in pixels: the dialog base units of a font and the layout of a template.
#pragma once

#include "platform/dialogs/dialog_manager.h"
#include "platform/resources.h"
#include "platform/types.h"

namespace dialog_manager {

// A horizontal dialog unit is a quarter of `width`, a vertical one an eighth of `height`: the
// font's average character width and its height (font 0: the system font).
struct BaseUnits {
  INT width = 8;
  INT height = 16;
};
BaseUnits DialogBaseUnits(HFONT font);

// The template mapped to pixels: the dialog font made (owned by the layout), the dialog placed
// relative to its owner's client area (the screen without an owner) and kept on the screen, an
// icon control sized to its icon.
DialogLayout LayoutFromTemplate(const DialogTemplate& dialog, HWND owner);

// A rectangle in dialog units to pixels, rounded as MulDiv rounds.
RECT MapUnits(const RECT& rect, INT base_width, INT base_height);

}  // namespace dialog_manager
