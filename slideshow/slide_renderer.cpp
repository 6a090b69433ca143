#include "slideshow/slide_renderer.h"

#include <algorithm>
#include <utility>

#include "common/shared_values.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "settings/saver_settings.h"
#include "slideshow/bitmap_file.h"
#include "slideshow/picture_catalogue.h"

namespace {

constexpr WORD kPaletteVersion = 0x300;
constexpr UINT kTitleFormat = DT_NOPREFIX | DT_SINGLELINE | DT_BOTTOM | DT_CENTER;   // 0x829
constexpr UINT kBannerFormat = DT_NOPREFIX | DT_SINGLELINE | DT_CENTER;              // 0x821
constexpr INT kTitleBufferSize = 1000;

// Stores the low byte first, as LOGPALETTE's WORD fields lie in memory: 0x300 becomes 00 03.
void PutWord(BYTE* at, WORD value) {
  at[0] = static_cast<BYTE>(value & 0xFFu);
  at[1] = static_cast<BYTE>(value >> 8);
}

// Centres `size` in `extent` as the 16-bit platform does; a negative start becomes 0.
INT CentredStart(INT extent, WORD size) {
  // The subtraction is signed so that an oversized picture goes negative: 640 in 1024 starts at
  // 192, while 800 in 640 gives -80, raised to 0 so that its top left corner stays visible.
  const auto start = static_cast<INT>(static_cast<INT>(extent - static_cast<INT>(size)) / 2);
  return std::max<INT>(start, 0);
}

// Builds, selects and realises the picture's palette on `dc`; none when no buffer can be had.
HPALETTE RealizeSlidePalette(HDC dc, PackedDib picture) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, kPaletteBufferSize);
  auto* buffer = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
  if (!buffer) {
    // The block can exist although locking it failed, and must still be given back.
    if (block) GlobalFree(block);
    return 0;
  }
  BuildSlidePalette(picture, buffer);
  const HPALETTE palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(buffer));
  // CreatePalette has copied the entries by now, so the buffer can go before the palette is used.
  GlobalUnlock(block);
  GlobalFree(block);
  SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
  return palette;
}

// The size of a width x height picture scaled down to fit the window, its shape kept: the
// whole width or the whole height of the window, the other side at least one pixel.
std::pair<INT, INT> FittedSize(const RECT& client, WORD width, WORD height) {
  const long right = client.right;
  const long bottom = client.bottom;
  if (long{width} * bottom >= long{height} * right) {
    return {client.right, static_cast<INT>(std::max(1L, long{height} * right / width))};
  }
  return {static_cast<INT>(std::max(1L, long{width} * bottom / height)), client.bottom};
}

void DrawPicture(HDC dc, const RECT& client, PackedDib picture) {
  const BYTE* bits = DibBits(picture);
  const WORD width = DibWidth(picture);
  const WORD height = DibHeight(picture);
  const auto* info = reinterpret_cast<const BITMAPINFO*>(picture);
  if (SaverSettings.FullScreen != 0) {
    StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, static_cast<INT>(width),
                  static_cast<INT>(height), bits, info, DIB_RGB_COLORS, SRCCOPY);
  } else if (width > client.right || height > client.bottom) {
    // A picture larger than the window (a smaller screen, a preview pane) is scaled down to
    // fit, centred, rather than cut to its top-left part.
    const auto [fitted_width, fitted_height] = FittedSize(client, width, height);
    StretchDIBits(dc, CentredStart(client.right, static_cast<WORD>(fitted_width)),
                  CentredStart(client.bottom, static_cast<WORD>(fitted_height)), fitted_width,
                  fitted_height, 0, 0, static_cast<INT>(width), static_cast<INT>(height), bits,
                  info, DIB_RGB_COLORS, SRCCOPY);
  } else {
    SetDIBitsToDevice(dc, CentredStart(client.right, width), CentredStart(client.bottom, height),
                      static_cast<INT>(width), static_cast<INT>(height), 0, 0, 0, height, bits,
                      info, DIB_RGB_COLORS);
  }
}

void DrawTitle(HDC dc, RECT& client) {
  GetPrivateProfileString(kPicturesSection, PictureCursor, "", SharedTextBuffer,
                          kTitleBufferSize, kCatalogueFile);
  const INT length = lstrlen(SharedTextBuffer);
  // A name without a title reads as the empty default, and nothing is drawn.
  if (length > 0) DrawText(dc, SharedTextBuffer, length, &client, kTitleFormat);
}

void DrawBanner(HDC dc, RECT& client) {
  const INT length = wsprintf(SharedTextBuffer, kSlideBanner);
  DrawText(dc, SharedTextBuffer, length, &client, kBannerFormat);
}

}  // namespace

void BuildSlidePalette(PackedDib picture, BYTE* buffer) {
  const BYTE* table = DibBits(picture) - DibColourTableSize;
  const DWORD entry_size = DibColourEntryBytes(picture);
  // The loader keeps only pictures whose block holds their whole colour table.
  const DWORD count = std::min(DibColourCount, DWORD{kMaxPaletteEntries});
  PutWord(buffer, kPaletteVersion);
  PutWord(buffer + 2, static_cast<WORD>(count));
  for (DWORD i = 0; i < count; ++i) {
    const BYTE* colour = table + i * entry_size;
    // Entries follow the 4-byte head; the last possible one, index 510, starts at 2044 and ends
    // exactly at the buffer's 2048 bytes.
    BYTE* entry = buffer + 4 + i * 4;
    entry[0] = colour[2];  // red
    entry[1] = colour[1];  // green
    entry[2] = colour[0];  // blue
    entry[3] = 0;          // flags
  }
}

void ShowNextPicture(HWND window) {
  LoadNextPicture();
  const PackedDib picture = CurrentPicture;
  if (!picture) return;

  const HDC dc = GetDC(window);
  const HPALETTE palette = RealizeSlidePalette(dc, picture);

  RECT client{};
  GetClientRect(window, &client);
  // Shrinking then drops rows and columns instead of combining pixels, which would garble
  // palette-based colours.
  SetStretchBltMode(dc, COLORONCOLOR);
  // Removes the previous slide, whose edges would show around a smaller picture.
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  DrawPicture(dc, client, picture);
  if (SaverSettings.ShowText != 0) DrawTitle(dc, client);
  DrawBanner(dc, client);

  AdvancePictureCursor();
  ReleaseDC(window, dc);
  // Null when no buffer was available or CreatePalette failed. Deletion waits until the context
  // that used the palette has been released.
  if (palette) DeleteObject(palette);
}
