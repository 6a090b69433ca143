// Lines of text in one font: what is shown of a text with '&' prefixes, how wide it is, and the
// drawing of a line onto a canvas. DrawText, TextOut and the painter share these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/font.h"

// A text as it is shown: the characters, and which of them carry the mnemonic underline.
struct ShownText {
  std::string characters;
  std::vector<bool> underlined;  // one flag per character
};

// With `prefixes`, '&' underlines the next character and is not shown, "&&" shows one '&', a
// lone '&' at the end is dropped; without, the text is shown as it is.
ShownText ApplyPrefixes(std::string_view text, bool prefixes);

// Tab stops for DT_EXPANDTABS: every eight average character widths from the line's start.
// 0 means tabs are not expanded (a tab then has no width, like the other control characters).
int TabStopWidth(const FontFace& face, bool expand_tabs);

// The width of characters [begin, end) of `text` as one line.
int LineWidth(const FontFace& face, std::string_view text, int tab_width);

// Draws characters [begin, end) of `shown` as one line whose first character cell has its
// top-left corner at client (x, y): optionally an opaque background box (line width x line
// height) in `background`, then the glyphs blended in `colour`, then the underlines. Returns
// the width of the line.
struct LineStyle {
  std::uint32_t colour = 0;
  bool opaque = false;
  std::uint32_t background = 0;
  int tab_width = 0;
};
int DrawLine(Canvas& canvas, const FontFace& face, int x, int y, const ShownText& shown,
             std::size_t begin, std::size_t end, const LineStyle& style);
