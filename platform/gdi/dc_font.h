// The face a device context draws text with.
#pragma once

#include "platform/gdi/font.h"
#include "platform/types.h"

// The face of `font`; the system font for 0 or a handle that is no font.
const FontFace& FaceOfFont(HFONT font);
