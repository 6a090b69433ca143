// The drawing toolkit of the platform's own window parts: the window system's non-client frame
// (caption bar, system-menu box, borders) and the dialog manager's controls (push buttons, check
// boxes, radio buttons, group boxes, static text, edit fields with caret and selection, icons).
//
// Every call draws on a device context in its client coordinates (the DC's origin and visible
// region apply; for a frame, make the DC with its origin at the window's top-left corner), and
// reports what it changed to the screen. None of them changes the DC's state: colours and fonts
// are passed in, not taken from the DC, so a control can paint without saving and restoring.
// Rectangles are half-open like the platform's RECT: `right` and `bottom` are just outside.
// Nothing here knows about windows; a null or unknown DC draws nothing.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/types.h"

namespace painter {

// The colours of the platform's standard look.
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kLightGrey = RGB(192, 192, 192);  // button face, dialog controls
inline constexpr COLORREF kDarkGrey = RGB(128, 128, 128);   // button shadow, grey text
inline constexpr COLORREF kCaptionBlue = RGB(0, 0, 128);    // active caption
inline constexpr COLORREF kHighlight = RGB(0, 0, 128);      // selected text background
inline constexpr COLORREF kHighlightText = RGB(255, 255, 255);

// ---- Rectangles and lines -------------------------------------------------------------------

// Fills `rect` with `colour`.
void FillSolidRect(HDC dc, const RECT& rect, COLORREF colour);

// Draws the `thickness`-pixel border just inside `rect` in `colour` (thickness 1 or more; a rect
// thinner than twice the thickness is filled).
void FrameSolidRect(HDC dc, const RECT& rect, COLORREF colour, INT thickness = 1);

// Inverts every pixel of `rect` (each colour channel x becomes 255 - x). Doing it twice restores
// the pixels, so it serves for the caret and for a press feedback.
void InvertRect(HDC dc, const RECT& rect);

// A solid one-pixel line from `from` to `to`, the end point itself left out (as the platform's
// LineTo does), so that lines joining at corners do not draw the corner twice. Any direction;
// diagonals step like Bresenham's algorithm.
void DrawLine(HDC dc, POINT from, POINT to, COLORREF colour);

// ---- 3-D edges ------------------------------------------------------------------------------

enum class Bevel {
  Raised,  // light above and to the left, shadow below and to the right: a button standing out
  Sunken,  // shadow above and to the left, light below and to the right: a pressed button
};

// Draws a bevel just inside `rect`: `light_width` pixels of white along the top and left edges
// and `shadow_width` pixels of dark grey along the bottom and right edges (swapped for Sunken).
// The corners where light meets shadow go to the shadow. The inside is not touched.
void DrawBevel(HDC dc, const RECT& rect, Bevel bevel, INT light_width = 1, INT shadow_width = 2);

// A complete push button face over `rect`, the way the platform draws its buttons:
//  - a one-pixel black frame whose four corner pixels are left as they were (the rounded look),
//    two pixels thick when `is_default` (the dialog's default button);
//  - inside it, the light-grey face;
//  - not pressed: a raised bevel of 1 pixel white (top, left) and 2 pixels dark grey (bottom,
//    right); pressed: a 1-pixel dark-grey line along the top and left only.
// Returns the rectangle where the caption goes (inside the bevel); when pressed it is moved one
// pixel right and down, so the caption moves with the press.
RECT DrawPushButton(HDC dc, const RECT& rect, bool pressed, bool is_default);

// The dotted focus rectangle: every other pixel along the one-pixel border of `rect` is
// inverted, starting with the top-left corner, so drawing it again removes it.
void DrawFocusRect(HDC dc, const RECT& rect);

// ---- Text -----------------------------------------------------------------------------------
// Fonts are HFONT handles from CreatePointFont or GetStockObject(SYSTEM_FONT); 0 or an unknown
// handle means the system font. Texts are 8-bit ANSI (code page 1252).
//
// With `prefixes` true, '&' marks the next character as the mnemonic: the '&' is not shown and
// that character is underlined; "&&" shows one '&' and marks nothing; a lone '&' at the end is
// dropped. With `prefixes` false every character is shown as it is. Line feeds and other control
// characters have no glyph and no width here: these calls are for one line.

struct TextSize {
  INT width;
  INT height;  // the font's line height (tmHeight), even for an empty text
};

// The size the text takes in `font`.
TextSize MeasureText(HFONT font, std::string_view text, bool prefixes);

// The font's line height in pixels.
INT FontLineHeight(HFONT font);

// Draws one line of text with the top-left corner of its first character cell at (x, y), in
// `colour`, on a transparent background (the glyphs blend over what is there). Clipped to `clip`
// when one is given, and always to the DC's visible region. Returns the width drawn.
INT DrawTextLine(HDC dc, INT x, INT y, std::string_view text, HFONT font, COLORREF colour,
                 bool prefixes, const RECT* clip = nullptr);

// The x offset of character `index` (0 to text.size()) from the start of the line, for placing
// an edit field's caret and selection. Counts characters as shown (no prefix handling).
INT TextOffsetOf(HFONT font, std::string_view text, std::size_t index);

// The index of the character boundary nearest to pixel offset `x` from the start of the line:
// where a click at x puts the caret. 0 for x <= 0, text.size() beyond the end.
std::size_t TextIndexAt(HFONT font, std::string_view text, INT x);

}  // namespace painter
