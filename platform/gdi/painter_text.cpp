// The painter's text: one line at a time, colours and font passed in.
#include <string>

#include "platform/gdi/canvas.h"
#include "platform/gdi/dc_font.h"
#include "platform/gdi/dc_state.h"
#include "platform/gdi/painter.h"
#include "platform/gdi/text_layout.h"

namespace painter {

// Prefixes are resolved before measuring, so "&File" is as wide as "File".
TextSize MeasureText(HFONT font, std::string_view text, bool prefixes) {
  const FontFace& face = FaceOfFont(font);
  const ShownText shown = ApplyPrefixes(text, prefixes);
  return TextSize{static_cast<INT>(LineWidth(face, shown.characters, 0)),
                  static_cast<INT>(face.height())};
}

INT FontLineHeight(HFONT font) { return static_cast<INT>(FaceOfFont(font).height()); }

INT DrawTextLine(HDC dc, INT x, INT y, std::string_view text, HFONT font, COLORREF colour,
                 bool prefixes, const RECT* clip) {
  const DeviceContextState* state = FindDeviceContext(dc);
  if (state == nullptr) return 0;
  const FontFace& face = FaceOfFont(font);
  const ShownText shown = ApplyPrefixes(text, prefixes);
  std::optional<RECT> narrowed;
  if (clip != nullptr) narrowed = *clip;
  Canvas canvas(state->target, narrowed);
  // With the opaque flag false, the background colour after it is not read; the last 0 leaves tabs
  // unexpanded.
  const LineStyle style{PixelOf(colour), false, 0, 0};
  // The argument types select the text layout's DrawLine here, not the painter's own function of
  // that name for line segments.
  return static_cast<INT>(DrawLine(canvas, face, x, y, shown, 0, shown.characters.size(), style));
}

INT TextOffsetOf(HFONT font, std::string_view text, std::size_t index) {
  // An index past the end counts as the end of the text.
  if (index > text.size()) index = text.size();
  return static_cast<INT>(LineWidth(FaceOfFont(font), text.substr(0, index), 0));
}

std::size_t TextIndexAt(HFONT font, std::string_view text, INT x) {
  const FontFace& face = FaceOfFont(font);
  int pen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int advance = face.glyph(static_cast<BYTE>(text[i])).advance;
    // The halfway point is rounded up: for a character 7 wide at pen 0 the limit is 4, so x = 3
    // gives its index and x = 4 the next one.
    if (x < pen + (advance + 1) / 2) return i;
    pen += advance;
  }
  return text.size();
}

}  // namespace painter
