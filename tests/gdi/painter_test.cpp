// The painter's shapes and text helpers, as the window frame and the dialog controls use them.
#include "platform/gdi/painter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gdi.h"
#include "tests/gdi/gdi_fixture.h"

namespace {

class gdi_painter : public GdiFrameTest {};

TEST_F(gdi_painter, PushButtonHasRoundedBlackFrameBevelAndFace) {
  const RECT button{2, 2, 12, 10};
  const RECT caption = painter::DrawPushButton(dc_, button, false, false);
  EXPECT_EQ(Pixel(2, 2), kBackground);  // corners left alone
  EXPECT_EQ(Pixel(11, 9), kBackground);
  EXPECT_EQ(Pixel(3, 2), 0x000000u);  // frame
  EXPECT_EQ(Pixel(2, 3), 0x000000u);
  EXPECT_EQ(Pixel(3, 3), 0xFFFFFFu);   // light, top-left
  EXPECT_EQ(Pixel(10, 8), 0x808080u);  // shadow, two pixels at the bottom-right
  EXPECT_EQ(Pixel(9, 7), 0x808080u);
  EXPECT_EQ(Pixel(5, 5), 0xC0C0C0u);  // face
  EXPECT_EQ(caption.left, 4);
  EXPECT_EQ(caption.right, 9);

  ClearFrame();
  const RECT pressed = painter::DrawPushButton(dc_, button, true, true);
  EXPECT_EQ(Pixel(4, 4), 0x808080u);  // inside a two-pixel default frame, the pressed shadow
  EXPECT_EQ(Pixel(3, 3), 0x000000u);
  EXPECT_EQ(Pixel(9, 7), 0xC0C0C0u);  // no shadow at the bottom-right when pressed
  EXPECT_EQ(pressed.left, 6);
}

TEST_F(gdi_painter, FocusRectangleInvertsEveryOtherBorderPixelAndUndoesItself) {
  const RECT rect{1, 1, 6, 4};
  painter::DrawFocusRect(dc_, rect);
  EXPECT_EQ(Pixel(1, 1), kBackground ^ 0xFFFFFFu);
  EXPECT_EQ(Pixel(2, 1), kBackground);
  EXPECT_EQ(Pixel(3, 1), kBackground ^ 0xFFFFFFu);
  EXPECT_EQ(Pixel(3, 2), kBackground);  // inside untouched
  EXPECT_EQ(ChangedPixels(), 6);        // half of the 12 border pixels
  painter::DrawFocusRect(dc_, rect);
  EXPECT_EQ(ChangedPixels(), 0);
}

TEST_F(gdi_painter, LinesLeaveOutTheirEndPoint) {
  painter::DrawLine(dc_, POINT{1, 1}, POINT{5, 1}, painter::kBlack);
  painter::DrawLine(dc_, POINT{1, 3}, POINT{4, 6}, painter::kBlack);
  EXPECT_EQ(ChangedPixels(), 4 + 3);
  EXPECT_EQ(Pixel(4, 1), 0u);
  EXPECT_EQ(Pixel(5, 1), kBackground);
  EXPECT_EQ(Pixel(3, 5), 0u);
  EXPECT_EQ(Pixel(4, 6), kBackground);
}

TEST_F(gdi_painter, SunkenBevelPutsTheShadowAboveAndToTheLeft) {
  painter::DrawBevel(dc_, RECT{0, 0, 6, 6}, painter::Bevel::Sunken, 1, 1);
  EXPECT_EQ(Pixel(0, 3), 0x808080u);
  EXPECT_EQ(Pixel(3, 0), 0x808080u);
  EXPECT_EQ(Pixel(5, 3), 0xFFFFFFu);
  EXPECT_EQ(Pixel(3, 5), 0xFFFFFFu);
  EXPECT_EQ(Pixel(2, 2), kBackground);
}

TEST_F(gdi_painter, TextHelpersAgreeWithTheTextCalls) {
  const HFONT font = CreatePointFont("MS Sans Serif", 8, FALSE);
  const HGDIOBJ previous = SelectObject(dc_, font);
  const std::string text = "Password";
  const INT width = static_cast<INT>(LOWORD(GetTextExtent(dc_, text.c_str(), 8)));
  EXPECT_EQ(painter::MeasureText(font, "&Password", true).width, width);
  EXPECT_EQ(painter::MeasureText(font, "&Password", false).width,
            static_cast<INT>(LOWORD(GetTextExtent(dc_, "&Password", 9))));
  EXPECT_EQ(painter::MeasureText(font, "", true).height, 13);
  EXPECT_EQ(painter::TextOffsetOf(font, text, text.size()), width);
  // Every character boundary maps back to itself, and a click left of half a character's
  // width stays before it.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    EXPECT_EQ(painter::TextIndexAt(font, text, painter::TextOffsetOf(font, text, i)), i);
  }
  EXPECT_EQ(painter::TextIndexAt(font, text, 1), 0u);
  EXPECT_EQ(painter::TextIndexAt(font, text, -5), 0u);
  EXPECT_EQ(painter::TextIndexAt(font, text, 500), text.size());

  EXPECT_EQ(painter::DrawTextLine(dc_, 2, 2, "&Password", font, painter::kBlack, true), width);
  EXPECT_GT(ChangedPixels(), 0);
  SelectObject(dc_, previous);
  DeleteObject(font);
}

}  // namespace
