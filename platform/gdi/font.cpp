/*
 * Opens font files through FreeType and keeps each character as a coverage bitmap that can be
 * drawn without FreeType. Constructing a face measures it by asking for its printable characters,
 * which also fills the glyph cache. Faces are made on first request and then shared, one for the
 * system font and one for each pair of weight and pixel size.
 */
#include "platform/gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <tuple>

#include "platform/kernel/ansi_charset.h"

namespace {

const char* const kFontDirectory = "/usr/share/fonts/truetype/dejavu/";
const char* const kRegularFile = "DejaVuSans.ttf";
const char* const kBoldFile = "DejaVuSans-Bold.ttf";
constexpr int kSystemFontPixels = 14;

// One library serves all faces. If starting it throws, the static stays uninitialised and the next
// call tries again.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) throw std::runtime_error("FreeType could not start");
    return made;
  }();
  return library;
}

// Scales font design units to pixels: 1900 units of 2048 at 14 pixels are 12.99, so 13.
int RoundedUnits(long units, int pixel_size, int units_per_em) {
  return static_cast<int>(std::lround(static_cast<double>(units) * pixel_size / units_per_em));
}

bool IsControl(BYTE character) { return character < 0x20 || character == 0x7F; }

}  // namespace

struct FontFace::Impl {
  FT_Face face = nullptr;
};

FontFace::FontFace(const std::string& file, int pixel_size)
    : impl_(std::make_unique<Impl>()), pixel_size_(pixel_size) {
  if (!std::filesystem::exists(file)) {
    throw std::runtime_error("font file " + file +
                             " is missing: install the Debian package fonts-dejavu-core");
  }
  if (FT_New_Face(Library(), file.c_str(), 0, &impl_->face) != 0 ||
      FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixel_size)) != 0) {
    throw std::runtime_error("font file " + file + " cannot be read by FreeType");
  }
  const FT_Face face = impl_->face;
  ascent_ = RoundedUnits(face->ascender, pixel_size, face->units_per_EM);
  // FreeType gives the descender as negative below the baseline; turning the sign lets height()
  // add the two.
  descent_ = RoundedUnits(-face->descender, pixel_size, face->units_per_EM);
  int letters = 0;
  for (int c = 0x20; c <= 0xFF; ++c) {
    const BYTE character = static_cast<BYTE>(c);
    const int advance = glyph(character).advance;
    if (advance > max_width_) max_width_ = advance;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) letters += advance;
  }
  // Adding half of 52 rounds to nearest: a sum of 390 is 7.5 and gives 8, while 389 gives 7.
  average_width_ = (letters + 26) / 52;
}

FontFace::~FontFace() {
  if (impl_->face != nullptr) FT_Done_Face(impl_->face);
}

// The blank glyph goes into the cache before anything is loaded, so a control character or a
// failed load is remembered as empty and not tried again. The pixels are copied out because
// FreeType reuses the face's glyph slot on the next load. Returned references stay good as long as
// the face lives.
const Glyph& FontFace::glyph(BYTE character) const {
  std::unique_ptr<Glyph>& cached = glyphs_[character];
  if (cached) return *cached;
  cached = std::make_unique<Glyph>();
  if (IsControl(character)) return *cached;
  const FT_Face face = impl_->face;
  const FT_UInt index = FT_Get_Char_Index(face, AnsiToUnicode(character));  // 0: the box
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0 ||
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) {
    return *cached;
  }
  const FT_GlyphSlot slot = face->glyph;
  Glyph& g = *cached;
  // The advance is in 64ths of a pixel: 480 is 7.5 pixels and rounds to 8.
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(slot->bitmap.width);
  g.height = static_cast<int>(slot->bitmap.rows);
  g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
  for (int y = 0; y < g.height; ++y) {
    // Rows are `pitch` bytes apart, which can be more than the width needs.
    const unsigned char* source =
        slot->bitmap.buffer + static_cast<std::ptrdiff_t>(y) * slot->bitmap.pitch;
    for (int x = 0; x < g.width; ++x) {
      const bool ink = (source[x >> 3] & (0x80u >> (x & 7))) != 0;  // one bit per pixel
      g.coverage[static_cast<std::size_t>(y * g.width + x)] = ink ? 255 : 0;
    }
  }
  return g;
}

const FontFace& SystemFontFace() {
  static const FontFace face(std::string(kFontDirectory) + kBoldFile, kSystemFontPixels);
  return face;
}

// The size is checked before the name, so even "System" at 0 points gives null; within the range,
// the system font ignores both size and weight.
const FontFace* FindPointFontFace(const std::string& name, int points, bool bold) {
  if (points < 1 || points > 72) return nullptr;
  std::string lowered;
  for (char c : name) lowered += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lowered == "system") return &SystemFontFace();
  // Rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11.
  const int pixels = (points * 96 + 36) / 72;
  static std::map<std::tuple<bool, int>, std::unique_ptr<FontFace>> faces;
  // Looking up a new key leaves an empty entry, so if the constructor throws, a later call tries
  // again.
  std::unique_ptr<FontFace>& face = faces[{bold, pixels}];
  if (!face) {
    face = std::make_unique<FontFace>(
        std::string(kFontDirectory) + (bold ? kBoldFile : kRegularFile), pixels);
  }
  return face.get();
}
