// DrawText, TextOut, extents and metrics in the system font and the dialogs' fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/gdi.h"
#include "tests/gdi/gdi_fixture.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

class gdi_text : public GdiFrameTest {
 protected:
  void SetUp() override {
    GdiFrameTest::SetUp();
    pixels_.assign(pixels_.size(), kBlack);  // the saver's black window
  }
  INT Width(const std::string& text) {
    return static_cast<INT>(
        LOWORD(GetTextExtent(dc_, text.c_str(), static_cast<INT>(text.size()))));
  }
  // Whether every pixel of the rectangle is `pixel`.
  bool All(int left, int top, int right, int bottom, std::uint32_t pixel) const {
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        if (Pixel(x, y) != pixel) return false;
      }
    }
    return true;
  }
  // The leftmost and rightmost columns (and top and bottom rows) of pixels that are not black.
  RECT Painted() const {
    RECT r{kWidth, kHeight, -1, -1};
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (Pixel(x, y) == kBlack) continue;
        r.left = std::min<INT>(r.left, static_cast<INT>(x));
        r.top = std::min<INT>(r.top, static_cast<INT>(y));
        r.right = std::max<INT>(r.right, static_cast<INT>(x + 1));
        r.bottom = std::max<INT>(r.bottom, static_cast<INT>(y + 1));
      }
    }
    return r;
  }
};

TEST_F(gdi_text, SystemFontAndDialogFontMetrics) {
  TEXTMETRIC system{};
  ASSERT_TRUE(GetTextMetrics(dc_, &system));
  EXPECT_EQ(system.tmHeight, 16);
  EXPECT_EQ(system.tmAscent + system.tmDescent, system.tmHeight);
  for (const char* face : {"Helv", "MS Sans Serif"}) {
    SCOPED_TRACE(face);
    const HFONT font = CreatePointFont(face, 8, FALSE);
    ASSERT_NE(font, 0);
    const HGDIOBJ previous = SelectObject(dc_, font);
    TEXTMETRIC dialog{};
    ASSERT_TRUE(GetTextMetrics(dc_, &dialog));
    EXPECT_EQ(dialog.tmHeight, 13);
    EXPECT_GE(dialog.tmAveCharWidth, 6);
    EXPECT_LE(dialog.tmAveCharWidth, 7);
    EXPECT_EQ(HIWORD(GetTextExtent(dc_, "Wg", 2)), 13);
    SelectObject(dc_, previous);
    EXPECT_TRUE(DeleteObject(font));
  }
  EXPECT_EQ(CreatePointFont("Helv", 0, FALSE), 0);
}

// The slide renderer's title and banner: one line, centred, at the bottom or top edge, on an
// opaque white box exactly as wide as the text and as high as the font.
TEST_F(gdi_text, SlideTitleAndBannerSitCentredOnWhiteBoxesAtTheEdges) {
  struct Case {
    const char* name;
    UINT format;
    int box_top;
  };
  const Case cases[] = {
      {"title at the bottom", DT_SINGLELINE | DT_BOTTOM | DT_CENTER | DT_NOPREFIX, kHeight - 16},
      {"banner at the top", DT_SINGLELINE | DT_CENTER | DT_NOPREFIX, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pixels_.assign(pixels_.size(), kBlack);
    RECT client{0, 0, kWidth, kHeight};
    EXPECT_EQ(DrawText(dc_, "Hi&x", 4, &client, c.format), 16);
    const int width = Width("Hi&x");
    const int left = (kWidth - width) / 2;
    const RECT painted = Painted();
    EXPECT_EQ(painted.left, left);
    EXPECT_EQ(painted.right, left + width);
    EXPECT_EQ(painted.top, c.box_top);
    EXPECT_EQ(painted.bottom, c.box_top + 16);
    // The box's top row is background (the font's internal leading), its middle holds ink.
    EXPECT_TRUE(All(left, c.box_top, left + width, c.box_top + 1, kWhite));
    EXPECT_FALSE(All(left, c.box_top + 4, left + width, c.box_top + 12, kWhite));
  }
}

TEST_F(gdi_text, AmpersandsArePrefixesUnlessNoPrefixIsGiven) {
  struct Case {
    const char* text;
    UINT format;
    const char* shown;  // what takes the width
  };
  const Case cases[] = {
      {"i&&l", DT_SINGLELINE | DT_NOPREFIX, "i&&l"},
      {"i&&l", DT_SINGLELINE, "i&l"},
      {"&File", DT_SINGLELINE, "File"},
      {"End&", DT_SINGLELINE, "End"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    pixels_.assign(pixels_.size(), kBlack);
    RECT client{0, 0, kWidth, kHeight};
    DrawText(dc_, c.text, -1, &client, c.format);
    EXPECT_EQ(Painted().right, Width(c.shown));
  }
  // The prefixed letter is underlined just below the baseline, across its width only.
  pixels_.assign(pixels_.size(), kBlack);
  RECT client{0, 0, kWidth, kHeight};
  DrawText(dc_, "&Fi", -1, &client, DT_SINGLELINE);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc_, &metrics);
  const int underline = metrics.tmAscent + 1;
  EXPECT_TRUE(All(0, underline, Width("F"), underline + 1, kBlack));
  EXPECT_TRUE(All(Width("F"), underline, Width("Fi"), underline + 1, kWhite));
  for (const char* plain : {"Fi", "&&i"}) {
    SCOPED_TRACE(plain);
    pixels_.assign(pixels_.size(), kBlack);
    DrawText(dc_, plain, -1, &client, DT_SINGLELINE);
    EXPECT_TRUE(All(0, underline, Painted().right, underline + 1, kWhite));
  }
}

TEST_F(gdi_text, LineFeedsAndWordBreaksMakeLinesAndCalcRectMeasuresThem) {
  RECT measured{3, 4, 3, 4};
  EXPECT_EQ(DrawText(dc_, "ab\ncde", -1, &measured, DT_CALCRECT), 32);
  EXPECT_EQ(measured.right, 3 + Width("cde"));
  EXPECT_EQ(measured.bottom, 4 + 32);
  EXPECT_TRUE(All(0, 0, kWidth, kHeight, kBlack));  // measured, not drawn

  RECT single{0, 0, kWidth, kHeight};
  EXPECT_EQ(DrawText(dc_, "ab\ncde", -1, &single, DT_SINGLELINE | DT_CALCRECT), 16);

  // Words move to the next line when the rectangle is too narrow for them.
  const int narrow = Width("ab cd") + 1;
  RECT wrapped{0, 0, static_cast<INT>(narrow), 100};
  EXPECT_EQ(DrawText(dc_, "ab cd ef", -1, &wrapped, DT_WORDBREAK | DT_CALCRECT), 32);
  EXPECT_EQ(wrapped.right, Width("ab cd"));
  // A word wider than the rectangle keeps a line of its own.
  RECT tight{0, 0, 1, 100};
  EXPECT_EQ(DrawText(dc_, "abc de", -1, &tight, DT_WORDBREAK | DT_CALCRECT), 32);
}

TEST_F(gdi_text, TextIsClippedToItsRectangleUnlessNoClipIsGiven) {
  RECT narrow{10, 0, 14, 16};
  DrawText(dc_, "abc", -1, &narrow, DT_SINGLELINE);
  RECT painted = Painted();
  EXPECT_EQ(painted.left, 10);
  EXPECT_EQ(painted.right, 14);
  pixels_.assign(pixels_.size(), kBlack);
  DrawText(dc_, "abc", -1, &narrow, DT_SINGLELINE | DT_NOCLIP);
  painted = Painted();
  EXPECT_EQ(painted.left, 10);
  EXPECT_EQ(painted.right, 10 + Width("abc"));
}

TEST_F(gdi_text, TransparentTextBlendsOverTheBackgroundInItsColour) {
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, RGB(255, 0, 0));
  EXPECT_TRUE(TextOut(dc_, 0, 0, "Hello", 5));
  int red = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t p = Pixel(x, y);
      EXPECT_EQ(p & 0x00FFFFu, 0u) << "only shades of red over black";
      red += p == 0xFF0000u ? 1 : 0;
    }
  }
  EXPECT_GT(red, 10);
  EXPECT_TRUE(All(0, 16, kWidth, kHeight, kBlack));
}

TEST_F(gdi_text, AnsiCharactersAboveTheAsciiRangeHaveGlyphsAndControlsHaveNone) {
  EXPECT_GT(Width("\x80"), 0);  // the euro sign of code page 1252
  EXPECT_GT(Width("\xE9"), 0);  // e acute
  EXPECT_EQ(Width("\x01\x1F\x7F"), 0);
}

}  // namespace
