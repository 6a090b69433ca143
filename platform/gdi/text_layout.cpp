/*
 * Turns a text into shown characters with underline flags, then measures and paints them on a
 * canvas. ApplyPrefixes comes first, since DrawLine takes its result and knows nothing of '&'.
 * LineWidth and DrawLine both move the pen through Advance, so with the same tab width the
 * measured width is exactly where the drawn line ends. Nothing is kept between calls.
 */
#include "platform/gdi/text_layout.h"

#include "platform/gdi/rectangles.h"

ShownText ApplyPrefixes(std::string_view text, bool prefixes) {
  ShownText shown;
  shown.characters.reserve(text.size());
  shown.underlined.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool underline = false;
    if (prefixes && c == '&') {
      if (++i == text.size()) break;  // a lone '&' at the end shows nothing
      c = text[i];
      // The second '&' of a pair is already consumed here and cannot start a new prefix: "&&&x"
      // shows "&x" with the x underlined.
      underline = c != '&';
    }
    shown.characters.push_back(c);
    shown.underlined.push_back(underline);
  }
  return shown;
}

int TabStopWidth(const FontFace& face, bool expand_tabs) {
  return expand_tabs ? 8 * face.average_width() : 0;
}

namespace {

// The advance from pen position `pen` (relative to the line's start) over character `c`.
int Advance(const FontFace& face, char c, int pen, int tab_width) {
  // A tab goes to the next stop strictly after the pen: with stops every 56 pixels, a pen at 60
  // advances 52, and a pen at 56 advances a full 56.
  if (c == '\t' && tab_width > 0) return (pen / tab_width + 1) * tab_width - pen;
  return face.glyph(static_cast<BYTE>(c)).advance;
}

}  // namespace

int LineWidth(const FontFace& face, std::string_view text, int tab_width) {
  int pen = 0;
  for (char c : text) pen += Advance(face, c, pen, tab_width);
  return pen;
}

int DrawLine(Canvas& canvas, const FontFace& face, int x, int y, const ShownText& shown,
             std::size_t begin, std::size_t end, const LineStyle& style) {
  // Needs begin <= end <= the number of characters: substr would cut a larger `end` short, but the
  // loop below indexes up to it.
  const std::string_view line = std::string_view(shown.characters).substr(begin, end - begin);
  const int width = LineWidth(face, line, style.tab_width);
  if (style.opaque) {
    canvas.for_each_span(x, y, x + width, y + face.height(),
                         [&](std::uint32_t* row, int x0, int x1, int) {
                           for (int i = x0; i < x1; ++i) row[i] = style.background;
                         });
  }
  const int baseline = y + face.ascent();
  int pen = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const char c = shown.characters[i];
    const Glyph& glyph = face.glyph(static_cast<BYTE>(c));
    const int advance = Advance(face, c, pen, style.tab_width);
    const int gx = x + pen + glyph.left;
    const int gy = baseline - glyph.top;
    if (glyph.width > 0) {
      canvas.for_each_span(gx, gy, gx + glyph.width, gy + glyph.height,
                           [&](std::uint32_t* row, int x0, int x1, int cy) {
                             // Moved back by `gx` so that `cover` and `row` share the index cx.
                             // With a glyph 5 wide, gx = 100 and the third row, cover[103] is
                             // coverage[13].
                             const std::uint8_t* cover =
                                 glyph.coverage.data() +
                                 static_cast<std::ptrdiff_t>(cy - gy) * glyph.width - gx;
                             for (int cx = x0; cx < x1; ++cx) {
                               if (cover[cx] != 0) {
                                 row[cx] = BlendPixel(row[cx], style.colour, cover[cx]);
                               }
                             }
                           });
    }
    if (shown.underlined[i]) {
      canvas.fill(Rect(x + pen, baseline + 1, x + pen + advance, baseline + 2),
                  style.colour);
    }
    pen += advance;
  }
  return width;
}
