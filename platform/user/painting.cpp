// Invalid areas (one bounding rectangle per window), WM_PAINT's device contexts, GetDC, and what
// becomes visible when a window goes away. Each device context draws only where its window
// shows: its client area, within its parents, less the top-level windows above it (and less its
// own children when it has WS_CLIPCHILDREN, less the siblings above it with WS_CLIPSIBLINGS).
#include <algorithm>

#include "platform/gdi/device_context.h"
#include "platform/user.h"
#include "platform/user/window_state.h"

using namespace window_system;

namespace {

// The bare desktop behind every window.
constexpr std::uint32_t kDesktopPixel = 0x00008080;

RECT ScreenBounds() {
  Screen& s = screen();
  return Rect(0, 0, s.width(), s.height());
}

// Writes straight into the frame's pixels without a device context. Clipping to the surface first
// keeps the row pointers inside the buffer; the stride counts pixels, not bytes.
void FillDesktop(const RECT& r) {
  Surface& f = screen().frame();
  RECT clipped =
      IntersectRects(r, Rect(0, 0, f.width, f.height));
  if (IsEmptyRect(clipped)) return;
  for (int y = clipped.top; y < clipped.bottom; ++y) {
    std::uint32_t* row = f.pixels + static_cast<std::ptrdiff_t>(y) * f.stride;
    std::fill(row + clipped.left, row + clipped.right, kDesktopPixel);
  }
  MarkScreenDirty(clipped);
}

// Drawing coordinates start at the client area's corner, while the visible rectangles and
// `screen_clip` are in screen coordinates. A null clip leaves the whole visible client area; an
// empty one leaves nothing to draw on.
HDC MakeDeviceContext(const Window& w, const RECT* screen_clip) {
  DrawTarget target;
  target.surface = &screen().frame();
  RECT client = ClientScreenRect(w);
  target.origin = POINT{client.left, client.top};
  target.visible = VisibleRegion(w, false);
  if (screen_clip) {
    std::vector<RECT> clipped;
    for (const RECT& r : target.visible) {
      RECT c = IntersectRects(r, *screen_clip);
      if (!IsEmptyRect(c)) clipped.push_back(c);
    }
    target.visible = std::move(clipped);
  }
  return CreateDeviceContext(target);
}

// Frame first, then background, then children, so that a child's background lands on top of its
// parent's. A hidden window ends the descent, as nothing below it shows either.
void EraseTree(HWND handle) {
  Window* w = find(handle);
  if (!w || !(w->style & WS_VISIBLE)) return;
  if (w->frame_pending) {
    // Cleared before the message goes out, so that an EraseNow reached from inside the handler
    // does not send it a second time.
    w->frame_pending = false;
    SendMessage(handle, WM_NCPAINT, 0, 0);
    w = find(handle);
    if (!w) return;
  }
  if (w->erase_pending && !w->erase_offered && w->invalid) {
    RECT client = ClientScreenRect(*w);
    RECT area = ShiftedRect(*w->invalid, client.left, client.top);
    HDC dc = MakeDeviceContext(*w, &area);
    // An erase the window declines (answer 0) is not offered again; BeginPaint reports it in
    // fErase.
    LRESULT erased = SendMessage(handle, WM_ERASEBKGND, dc, 0);
    if (Window* again = find(handle)) {
      // When declined, both flags stay set: `erase_pending` lets BeginPaint report it,
      // `erase_offered` keeps this function from asking again. The window is looked up afresh
      // because the handler may have destroyed it.
      again->erase_pending = erased == 0;
      again->erase_offered = erased == 0;
    }
    DestroyDeviceContext(dc);
    w = find(handle);
    if (!w) return;
  }
  // A copy, since handlers may change the list while it is walked. It is topmost first, so going
  // backwards paints the topmost child last.
  std::vector<HWND> children = w->children;
  for (auto it = children.rbegin(); it != children.rend(); ++it) EraseTree(*it);
}

void UpdateTree(HWND handle) {
  Window* w = find(handle);
  if (!w || !IsShown(*w)) return;
  // Sent directly, past the queue. A waiting frame is reason enough even with no invalid area,
  // because BeginPaint is what sends WM_NCPAINT on this path.
  if (w->invalid || w->frame_pending) SendMessage(handle, WM_PAINT, 0, 0);
  w = find(handle);
  if (!w) return;
  std::vector<HWND> children = w->children;
  for (auto it = children.rbegin(); it != children.rend(); ++it) UpdateTree(*it);
}

}  // namespace

namespace window_system {

// Splits the piece between client area and frame. For a client area of 1,20,99,99 the piece
// 0,0,50,50 invalidates 0,0,49,30 in client coordinates, and as it reaches past the client area
// the frame is marked too.
void InvalidateScreenArea(Window& w, const RECT& piece) {
  RECT client = ClientScreenRect(w);
  RECT inside = IntersectRects(piece, client);
  if (!IsEmptyRect(inside)) {
    RECT local = ShiftedRect(inside, -client.left, -client.top);
    InvalidateWindow(w, &local, true, false);
  }
  if (IsEmptyRect(inside) || inside.left != piece.left || inside.top != piece.top ||
      inside.right != piece.right || inside.bottom != piece.bottom) {
    w.frame_pending = true;
  }
}

// Starts from one rectangle, clipped to the screen and to each ancestor's client area, and cuts
// away whatever lies above. The result is in screen coordinates and empty for a window that is not
// shown; the screen is checked first because ScreenBounds would end the program without one.
std::vector<RECT> VisibleRegion(const Window& w, bool whole_window) {
  if (!IsShown(w) || !ActiveScreen()) return {};
  RECT base =
      IntersectRects(whole_window ? WindowScreenRect(w) : ClientScreenRect(w), ScreenBounds());
  for (const Window* p = find(w.parent); p; p = find(p->parent)) {
    base = IntersectRects(base, ClientScreenRect(*p));
  }
  if (IsEmptyRect(base)) return {};
  std::vector<RECT> region{base};
  // Siblings above, for the window and each ancestor that clips its siblings.
  for (const Window* c = &w; c && !IsTopLevel(*c); c = find(c->parent)) {
    // A level without the style is skipped, yet the climb goes on: an ancestor may still clip its
    // own siblings.
    if (!(c->style & WS_CLIPSIBLINGS)) continue;
    const Window* parent = find(c->parent);
    if (!parent) break;
    for (HWND sibling : parent->children) {
      // The list is topmost first, so the siblings met before the window itself are those above
      // it.
      if (sibling == c->handle) break;
      const Window* s = find(sibling);
      if (s && (s->style & WS_VISIBLE)) region = Subtract(region, WindowScreenRect(*s));
    }
  }
  HWND top = TopLevelOf(w.handle);
  for (HWND above : state().top_level) {
    if (above == top) break;
    const Window* a = find(above);
    if (a && (a->style & WS_VISIBLE)) region = Subtract(region, WindowScreenRect(*a));
  }
  // Children are cut out for client drawing alone; they are confined to the client area, which
  // PaintFrame removes by itself.
  if (!whole_window && (w.style & WS_CLIPCHILDREN)) {
    for (HWND child : w.children) {
      const Window* c = find(child);
      if (c && (c->style & WS_VISIBLE)) region = Subtract(region, WindowScreenRect(*c));
    }
  }
  return region;
}

void EraseNow() {
  std::vector<HWND> z = state().top_level;
  for (auto it = z.rbegin(); it != z.rend(); ++it) EraseTree(*it);
}

// A null `client_rect` means the whole client area. A window that is not shown records nothing,
// which is why ShowWindow sets WS_VISIBLE before it invalidates.
void InvalidateWindow(Window& w, const RECT* client_rect, bool erase, bool frame) {
  if (!IsShown(w)) return;
  RECT client = ClientRectOf(w);
  RECT r = client_rect ? IntersectRects(*client_rect, client) : client;
  if (!IsEmptyRect(r)) {
    // The union is a bounding rectangle: 0,0,10,10 and 90,90,100,100 together make 0,0,100,100.
    w.invalid = w.invalid ? UnionRects(*w.invalid, r) : r;
    if (erase) {
      w.erase_pending = true;
      // A new request makes an earlier refusal void, so WM_ERASEBKGND is sent again.
      w.erase_offered = false;
    }
  }
  if (frame) {
    FrameInsets f = FrameOf(w.style, w.ex_style);
    if (f.left || f.top || f.right || f.bottom) w.frame_pending = true;
  }
  if (IsEmptyRect(r) || (w.style & WS_CLIPCHILDREN)) return;
  // Children over the area are drawn again too: the parent's erase covers them.
  RECT screen_client = ClientScreenRect(w);
  RECT screen_r = ShiftedRect(r, screen_client.left, screen_client.top);
  std::vector<HWND> children = w.children;
  for (HWND child : children) {
    Window* c = find(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    RECT overlap = IntersectRects(screen_r, WindowScreenRect(*c));
    // This comes back to InvalidateWindow for the child and so reaches deeper levels. Children are
    // marked for erasing whatever `erase` says here.
    if (!IsEmptyRect(overlap)) InvalidateScreenArea(*c, overlap);
  }
}

// A child uncovers the siblings below it and its parent; a top-level window uncovers the windows
// below it and perhaps the desktop. If `below_of` is no longer a known window, the second way is
// taken.
void Expose(const RECT& screen_rect, HWND below_of) {
  Window* going = find(below_of);
  if (going && !IsTopLevel(*going)) {
    Window* parent = find(going->parent);
    if (!parent) return;
    auto& siblings = parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), below_of);
    std::vector<HWND> below(at == siblings.end() ? siblings.end() : at + 1, siblings.end());
    for (HWND h : below) {
      Window* s = find(h);
      if (!s || !(s->style & WS_VISIBLE)) continue;
      RECT overlap = IntersectRects(screen_rect, WindowScreenRect(*s));
      if (!IsEmptyRect(overlap)) InvalidateScreenArea(*s, overlap);
    }
    RECT overlap = IntersectRects(screen_rect, WindowScreenRect(*parent));
    if (!IsEmptyRect(overlap)) InvalidateScreenArea(*parent, overlap);
    return;
  }
  std::vector<RECT> region{IntersectRects(screen_rect, ScreenBounds())};
  if (IsEmptyRect(region.front())) return;
  std::vector<HWND> z = state().top_level;
  // When the window has already left the z-order, every window in it counts as below.
  bool below = std::find(z.begin(), z.end(), below_of) == z.end();
  for (HWND h : z) {
    if (h == below_of) {
      below = true;
      // The window itself is passed over without being cut from the region, so its old place stays
      // open to those below.
      continue;
    }
    Window* w = find(h);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    RECT wr = WindowScreenRect(*w);
    if (below) {
      for (const RECT& piece : region) {
        RECT overlap = IntersectRects(piece, wr);
        if (!IsEmptyRect(overlap)) InvalidateScreenArea(*w, overlap);
      }
    }
    // Windows above also take their part out of the region, though they are not invalidated: what
    // they cover did not change on screen.
    region = Subtract(region, wr);
    if (region.empty()) return;
  }
  // What no window covers is desktop. It has no window to send a paint message to, so it is filled
  // at once.
  for (const RECT& piece : region) FillDesktop(piece);
}

}  // namespace window_system

void PaintDesktop() { FillDesktop(ScreenBounds()); }

// Handle 0 means every top-level window, whole and with its frame; `rect` is then ignored. For a
// single window the frame is left alone.
void InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
  if (handle == 0) {
    std::vector<HWND> all = state().top_level;
    for (HWND h : all) {
      if (Window* w = find(h)) InvalidateWindow(*w, nullptr, erase != 0, true);
    }
    return;
  }
  if (Window* w = find(handle)) InvalidateWindow(*w, rect, erase != 0, false);
}

// A null `rect` validates everything. With 0,0,100,100 invalid, validating 0,0,100,50 changes
// nothing, since the rest could not be kept as a smaller area without splitting cases. A waiting
// frame is not affected.
void ValidateRect(HWND handle, const RECT* rect) {
  Window* w = find(handle);
  if (!w || !w->invalid) return;
  // One bounding rectangle is kept: it goes only when the validated part covers all of it.
  if (rect && (rect->left > w->invalid->left || rect->top > w->invalid->top ||
               rect->right < w->invalid->right || rect->bottom < w->invalid->bottom)) {
    return;
  }
  w->invalid.reset();
  w->erase_pending = false;
  w->erase_offered = false;
}

void UpdateWindow(HWND handle) { UpdateTree(handle); }

// Handle 0 gives the whole screen, not clipped by any window. Otherwise the context covers the
// visible client area, whether invalid or not.
HDC GetDC(HWND handle) {
  if (handle == 0) {
    DrawTarget target;
    target.surface = &screen().frame();
    target.visible = {ScreenBounds()};
    return CreateDeviceContext(target);
  }
  Window* w = find(handle);
  return w ? MakeDeviceContext(*w, nullptr) : 0;
}

INT ReleaseDC(HWND, HDC dc) {
  if (!DeviceContextTarget(dc)) return 0;
  DestroyDeviceContext(dc);
  return 1;
}

// Paints the waiting frame, takes over the invalid area and then erases. The frame's handler may
// destroy the window, hence the second lookup.
HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
  if (!paint) return 0;
  *paint = PAINTSTRUCT{};
  Window* w = find(handle);
  if (!w) return 0;
  if (w->frame_pending) {
    w->frame_pending = false;
    SendMessage(handle, WM_NCPAINT, 0, 0);
    w = find(handle);
    if (!w) return 0;
  }
  RECT area = w->invalid.value_or(RECT{0, 0, 0, 0});
  bool erase = w->erase_pending;
  bool offered = w->erase_offered;
  // The window's marks are cleared before WM_ERASEBKGND is sent, so an area invalidated by that
  // handler stays recorded for the next paint.
  w->invalid.reset();
  w->erase_pending = false;
  w->erase_offered = false;
  RECT client = ClientScreenRect(*w);
  RECT screen_area = ShiftedRect(area, client.left, client.top);
  HDC dc = MakeDeviceContext(*w, &screen_area);
  paint->hdc = dc;
  paint->rcPaint = area;
  if (erase) {
    // An erase already declined is not sent again; fErase then tells the caller that the
    // background is still to be drawn.
    paint->fErase = (offered || SendMessage(handle, WM_ERASEBKGND, dc, 0) == 0) ? TRUE : FALSE;
  }
  return dc;
}

// Just the device context is left to release: BeginPaint has already cleared the invalid area.
void EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (paint && DeviceContextTarget(paint->hdc)) DestroyDeviceContext(paint->hdc);
}
