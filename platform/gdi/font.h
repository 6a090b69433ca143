// Fonts: a FreeType face at one pixel size, with its glyphs rendered once and kept. Faces come
// from the Debian package fonts-dejavu-core; a missing font file is a broken installation and
// throws std::runtime_error naming the file and the package.
//
// Metrics are whole pixels: ascent and descent are the face's ascender and descender scaled to
// the pixel size and rounded, the line height is their sum, the average character width is the
// mean advance of the 52 letters A-Z and a-z, rounded. Glyphs are hinted for one-bit rendering
// and drawn without smoothing (coverage 0 or 255), crisp like the platform's own bitmap fonts,
// the same pixels on every run.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

struct Glyph {
  int advance = 0;  // pixels to the next character's origin
  int left = 0;     // bitmap's left edge, from the origin
  int top = 0;      // bitmap's top row, above the baseline
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;  // width x height, 0 (none) to 255 (full), top row first
};

class FontFace {
 public:
  FontFace(const std::string& file, int pixel_size);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The glyph of an 8-bit ANSI character (code page 1252). Control characters (below 0x20 and
  // 0x7F) have no ink and no width; codes the page leaves undefined show the face's box.
  const Glyph& glyph(BYTE character) const;

  int pixel_size() const { return pixel_size_; }
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int height() const { return ascent_ + descent_; }
  int average_width() const { return average_width_; }
  int max_width() const { return max_width_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int pixel_size_;
  int ascent_ = 0;
  int descent_ = 0;
  int average_width_ = 0;
  int max_width_ = 0;
  mutable std::array<std::unique_ptr<Glyph>, 256> glyphs_;
};

// The system font: DejaVu Sans Bold at 14 pixels (line height 16, like the original's bold
// proportional system font).
const FontFace& SystemFontFace();

// The face for a font asked for by name and point size at 96 dots per inch (8 points: 11
// pixels, line height 13). "System" gives the system font; every other name (the dialogs'
// "Helv" and "MS Sans Serif" among them) is served by DejaVu Sans, bold when asked. Null for a
// size outside 1..72 points. Faces are shared and live for the whole run.
const FontFace* FindPointFontFace(const std::string& name, int points, bool bold);
