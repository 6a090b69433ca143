// The text calls: DrawText, TextOut, extents, metrics and point fonts.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/dc_font.h"
#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/text_layout.h"

namespace {

// A negative count means the text ends at its terminator. Otherwise exactly count characters are
// taken, without looking for a terminator.
std::string_view TextOf(LPCSTR text, INT count) {
  if (text == nullptr) return {};
  if (count < 0) return std::string_view(text);
  return std::string_view(text, static_cast<std::size_t>(count));
}

// A half-open range of indices into the shown characters; the same indices find their underline
// flags.
struct Line {
  std::size_t begin;
  std::size_t end;
};

bool IsBreak(char c) { return c == '\n' || c == '\r'; }

// Splits at line feeds ("\r\n", "\n" or a lone "\r"); with a width, also before words that would
// pass it. A word wider than the width keeps a line of its own.
std::vector<Line> BreakLines(const FontFace& face, const std::string& text, bool single_line,
                             int word_break_width, int tab_width) {
  std::vector<Line> lines;
  std::size_t start = 0;
  // One pass for each paragraph. Empty text still gives one empty line, and a break at the very
  // end adds an empty line after it.
  while (true) {
    std::size_t stop = text.size();
    if (!single_line) {
      stop = start;
      while (stop < text.size() && !IsBreak(text[stop])) ++stop;
    }
    // Negative turns wrapping off. A width of 0 still wraps, with one word to a line.
    if (word_break_width < 0) {
      lines.push_back({start, stop});
    } else {
      std::size_t line_start = start;
      // The body runs at least once, so an empty paragraph keeps its line.
      do {
        // Take word after word while the line still fits; the first word always goes in.
        std::size_t fitting = line_start;
        while (fitting < stop) {
          // A word is taken with the spaces before it, so the gap counts towards the width. Only
          // spaces separate words here; a tab does not.
          std::size_t word_end = fitting;
          while (word_end < stop && text[word_end] == ' ') ++word_end;
          while (word_end < stop && text[word_end] != ' ') ++word_end;
          // Measured from the start of the line, because a tab's width depends on where it stands.
          // With characters 6 wide and a limit of 45, "one two three" breaks after "one two" (42),
          // since the whole would take 78; the lines are 0 to 7 and 8 to 13.
          const std::string_view candidate(text.data() + line_start, word_end - line_start);
          if (fitting != line_start && LineWidth(face, candidate, tab_width) > word_break_width) {
            break;
          }
          fitting = word_end;
        }
        lines.push_back({line_start, fitting});
        // Spaces at the break belong to neither line, so the next one starts with a word. Spaces
        // that open a paragraph are kept.
        line_start = fitting;
        while (line_start < stop && text[line_start] == ' ') ++line_start;
      } while (line_start < stop);
    }
    if (stop >= text.size()) break;
    // "\r\n" is skipped as a pair; otherwise its '\n' would count as a second break.
    const bool crlf = text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n';
    start = stop + (crlf ? 2 : 1);
  }
  return lines;
}

}  // namespace

const FontFace& FaceOfFont(HFONT font) {
  const GdiObject* object = FindGdiObject(font, GdiObjectKind::Font);
  return object != nullptr ? *object->face : SystemFontFace();
}

INT DrawText(HDC dc, LPCSTR text, INT count, RECT* rect, UINT format) {
  DeviceContextState* state = FindDeviceContext(dc);
  if (state == nullptr || rect == nullptr) return 0;
  const FontFace& face = FaceOfFont(state->font);
  const bool single_line = (format & DT_SINGLELINE) != 0;
  // Prefixes go first, so that line breaking and widths see only the characters that are drawn.
  const ShownText shown = ApplyPrefixes(TextOf(text, count), (format & DT_NOPREFIX) == 0);
  const int tab_width = TabStopWidth(face, (format & DT_EXPANDTABS) != 0);
  const int box_width = rect->right - rect->left;
  const bool word_break = (format & DT_WORDBREAK) != 0 && !single_line;
  const std::vector<Line> lines =
      BreakLines(face, shown.characters, single_line, word_break ? box_width : -1, tab_width);
  const int line_height = face.height();
  const int text_height = line_height * static_cast<int>(lines.size());

  auto width_of = [&](const Line& line) {
    return LineWidth(face,
                     std::string_view(shown.characters).substr(line.begin, line.end - line.begin),
                     tab_width);
  };
  // Measures without drawing: left and top stay, right and bottom move to fit the text. Wrapping
  // has already used the width the caller passed in, and a single long word can make the result
  // wider than that.
  if ((format & DT_CALCRECT) != 0) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, width_of(line));
    rect->right = static_cast<INT>(rect->left + widest);
    rect->bottom = static_cast<INT>(rect->top + text_height);
    return static_cast<INT>(text_height);
  }

  int y = rect->top;
  if (single_line && (format & DT_BOTTOM) != 0) {
    y = rect->bottom - line_height;
  } else if (single_line && (format & DT_VCENTER) != 0) {
    y = rect->top + (rect->bottom - rect->top - line_height) / 2;
  }
  std::optional<RECT> clip;
  if ((format & DT_NOCLIP) == 0) clip = *rect;
  Canvas canvas(state->target, clip);
  const LineStyle style{PixelOf(state->text_colour), state->background_mode == OPAQUE,
                        PixelOf(state->background_colour), tab_width};
  for (const Line& line : lines) {
    int x = rect->left;
    // Each line is placed by its own width, and DT_CENTER wins over DT_RIGHT. A line wider than
    // the box starts to the left of it.
    if ((format & DT_CENTER) != 0) {
      x = rect->left + (box_width - width_of(line)) / 2;
    } else if ((format & DT_RIGHT) != 0) {
      x = rect->right - width_of(line);
    }
    DrawLine(canvas, face, x, y, shown, line.begin, line.end, style);
    y += line_height;
  }
  // Counts all the lines, including any that the clip hid.
  return static_cast<INT>(text_height);
}

BOOL TextOut(HDC dc, INT x, INT y, LPCSTR text, INT count) {
  DeviceContextState* state = FindDeviceContext(dc);
  // The count is required here: a negative one is refused, whereas DrawText then reads up to the
  // terminator.
  if (state == nullptr || text == nullptr || count < 0) return FALSE;
  const FontFace& face = FaceOfFont(state->font);
  // With prefixes off, '&' is drawn like any other character and nothing is underlined.
  const ShownText shown = ApplyPrefixes(TextOf(text, count), false);
  Canvas canvas(state->target);
  const LineStyle style{PixelOf(state->text_colour), state->background_mode == OPAQUE,
                        PixelOf(state->background_colour), 0};
  DrawLine(canvas, face, x, y, shown, 0, shown.characters.size(), style);
  return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, INT count) {
  const DeviceContextState* state = FindDeviceContext(dc);
  if (state == nullptr || text == nullptr || count < 0) return 0;
  const FontFace& face = FaceOfFont(state->font);
  const int width = LineWidth(face, TextOf(text, count), 0);
  return static_cast<DWORD>(
      MAKELONG(static_cast<WORD>(std::min(width, 0xFFFF)), static_cast<WORD>(face.height())));
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  const DeviceContextState* state = FindDeviceContext(dc);
  if (state == nullptr || metrics == nullptr) return FALSE;
  const FontFace& face = FaceOfFont(state->font);
  metrics->tmHeight = static_cast<INT>(face.height());
  metrics->tmAscent = static_cast<INT>(face.ascent());
  metrics->tmDescent = static_cast<INT>(face.descent());
  // The part of the line height that exceeds the font's pixel size.
  metrics->tmInternalLeading = static_cast<INT>(face.height() - face.pixel_size());
  metrics->tmExternalLeading = 0;
  metrics->tmAveCharWidth = static_cast<INT>(face.average_width());
  metrics->tmMaxCharWidth = static_cast<INT>(face.max_width());
  return TRUE;
}

HFONT CreatePointFont(LPCSTR face_name, INT points, BOOL bold) {
  const FontFace* face =
      FindPointFontFace(face_name != nullptr ? face_name : "", points, bold != 0);
  if (face == nullptr) return 0;
  GdiObject font;
  font.kind = GdiObjectKind::Font;
  // The object only points to the face, which must outlive it.
  font.face = face;
  return AddGdiObject(std::move(font));
}
