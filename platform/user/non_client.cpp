// The frame in the platform's look: a one-pixel black border; a modal dialog frame in the
// caption's colour; a caption bar (dark blue with white text when active, white with black text
// when not) closed by a black line, with the system-menu box at its left.
#include "platform/gdi/rectangles.h"
#include "platform/user/non_client.h"

#include <string_view>

#include "platform/gdi/device_context.h"
#include "platform/gdi/painter.h"
#include "platform/user.h"
#include "platform/user/user_extras.h"

using namespace window_system;

namespace {

constexpr int kBorder = 1;
constexpr int kDialogFrame = 4;   // SM_CXDLGFRAME, the black line included
constexpr int kCaptionBar = 19;   // SM_CYCAPTION less the border above it; its black line included

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so both must be set; a plain
// non-zero test would give a merely bordered window a caption.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// WS_DLGFRAME counts here when WS_BORDER is absent, since the two together mean a caption.
// DS_MODALFRAME is read for top-level windows alone: in a child the low style bits belong to its
// control class.
bool HasDialogFrame(DWORD style, DWORD ex_style) {
  bool top_level = (style & WS_CHILD) == 0;
  return (ex_style & WS_EX_DLGMODALFRAME) || (style & WS_THICKFRAME) ||
         (style & WS_CAPTION) == WS_DLGFRAME || (top_level && (style & DS_MODALFRAME));
}

// The result is in window coordinates, 0,0 being the window's own corner. With a thin border the
// top inset is 20 and the bar runs from 1 to 20; with a dialog frame it runs from 4 to 23.
RECT CaptionRect(const Window& w) {
  FrameInsets f = FrameOf(w.style, w.ex_style);
  RECT wr = WindowScreenRect(w);
  int width = wr.right - wr.left;
  int side = f.left;
  return Rect(side, f.top - f.caption, width - side, f.top);
}

// The box is square and one pixel less than the bar's height, which leaves the closing black line
// free: a bar of 19 gives 18 by 18.
RECT SystemMenuBox(const RECT& caption) {
  int size = caption.bottom - caption.top - 1;
  return Rect(caption.left, caption.top, caption.left + size, caption.top + size);
}

}  // namespace

namespace window_system {

// Worked out from the style bits alone, so layout, hit testing and painting agree. A captioned
// window has WS_BORDER too, hence a side of 1 and a top of 20, or 4 and 23 with a dialog frame.
FrameInsets FrameOf(DWORD style, DWORD ex_style) {
  FrameInsets f;
  int side = HasDialogFrame(style, ex_style) ? kDialogFrame
             : (style & WS_BORDER)           ? kBorder
                                             : 0;
  f.left = f.right = f.top = f.bottom = side;
  if (HasCaption(style)) {
    f.caption = kCaptionBar;
    f.top += kCaptionBar;
  }
  return f;
}

// Narrows down from the outside: not in the window, in the client area, in the caption. What then
// remains of the frame answers HTBORDER.
INT HitTest(const Window& w, POINT p) {
  RECT wr = WindowScreenRect(w);
  if (!RectContains(wr, p)) return HTNOWHERE;
  if (RectContains(ClientScreenRect(w), p)) return HTCLIENT;
  if (HasCaption(w.style)) {
    POINT local{static_cast<INT>(p.x - wr.left), static_cast<INT>(p.y - wr.top)};
    RECT caption = CaptionRect(w);
    if (RectContains(caption, local)) {
      // The box lies inside the caption, so it must be tested first; without WS_SYSMENU its place
      // counts as caption.
      if ((w.style & WS_SYSMENU) && RectContains(SystemMenuBox(caption), local)) return HTSYSMENU;
      return HTCAPTION;
    }
  }
  return HTBORDER;
}

void PaintFrame(HWND handle) {
  Window* w = find(handle);
  if (!w || !IsShown(*w)) return;
  FrameInsets f = FrameOf(w->style, w->ex_style);
  if (!f.left && !f.top && !f.right && !f.bottom) return;
  DrawTarget target;
  target.surface = &screen().frame();
  RECT wr = WindowScreenRect(*w);
  target.origin = POINT{wr.left, wr.top};
  // Cutting out the client area keeps the frame's drawing off what the window itself has painted
  // there.
  target.visible = Subtract(VisibleRegion(*w, true), ClientScreenRect(*w));
  HDC dc = CreateDeviceContext(target);

  RECT whole{0, 0, static_cast<INT>(wr.right - wr.left), static_cast<INT>(wr.bottom - wr.top)};
  bool active = w->caption_active;
  COLORREF caption_colour = active ? painter::kCaptionBlue : painter::kWhite;
  painter::FrameSolidRect(dc, whole, painter::kBlack, 1);
  if (f.left > kBorder) {
    RECT band{1, 1, static_cast<INT>(whole.right - 1), static_cast<INT>(whole.bottom - 1)};
    // The band lies inside the black border, so its thickness is the side less that pixel: 4 - 1 =
    // 3.
    painter::FrameSolidRect(dc, band, caption_colour, static_cast<INT>(f.left - kBorder));
  }
  if (f.caption) {
    RECT caption = CaptionRect(*w);
    RECT bar{caption.left, caption.top, caption.right, static_cast<INT>(caption.bottom - 1)};
    painter::FillSolidRect(dc, bar, caption_colour);
    painter::FillSolidRect(dc, RECT{caption.left, bar.bottom, caption.right, caption.bottom},
                           painter::kBlack);
    RECT text_area = bar;
    if (w->style & WS_SYSMENU) {
      RECT box = SystemMenuBox(caption);
      painter::FillSolidRect(dc, box, painter::kLightGrey);
      painter::FillSolidRect(dc, Rect(box.right, box.top, box.right + 1, box.bottom),
                             painter::kBlack);
      int mid = (box.top + box.bottom) / 2;
      RECT handle_bar{static_cast<INT>(box.left + 3), static_cast<INT>(mid - 1),
                      static_cast<INT>(box.right - 4), static_cast<INT>(mid + 2)};
      // The shadow goes first, so that the white bar drawn over it leaves just its right and
      // bottom edges showing. In a box from 1 to 19 the bar is 11 wide and 3 high.
      painter::FillSolidRect(dc, ShiftedRect(handle_bar, 1, 1), painter::kDarkGrey);
      painter::FillSolidRect(dc, handle_bar, painter::kWhite);
      painter::FrameSolidRect(dc, handle_bar, painter::kBlack, 1);
      text_area.left = static_cast<INT>(box.right + 1);
    }
    std::string_view title = w->text;
    painter::TextSize size = painter::MeasureText(0, title, false);
    int x = text_area.left + (text_area.right - text_area.left - size.width) / 2;
    // A title wider than its area would start too far left: 140 in an area of 100 gives an offset
    // of -20. Its beginning is kept in view instead.
    if (x < text_area.left) x = text_area.left;
    int y = text_area.top + (text_area.bottom - text_area.top - size.height) / 2;
    painter::DrawTextLine(dc, static_cast<INT>(x), static_cast<INT>(y), title, 0,
                          active ? painter::kWhite : painter::kBlack, false, &text_area);
  }
  DestroyDeviceContext(dc);
}

}  // namespace window_system

// The reverse of ClientScreenRect: a client of 0,0,100,50 with a caption and thin border becomes
// -1,-20,101,51. The menu flag is ignored.
void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD ex_style) {
  if (!rect) return;
  FrameInsets f = FrameOf(style, ex_style);
  rect->left = static_cast<INT>(rect->left - f.left);
  rect->top = static_cast<INT>(rect->top - f.top);
  rect->right = static_cast<INT>(rect->right + f.right);
  rect->bottom = static_cast<INT>(rect->bottom + f.bottom);
}
