// GDI side of the platform: drawing through device contexts (obtained with GetDC or BeginPaint,
// platform/user.h), stock objects, brushes, palettes, device-independent bitmaps and text.
//
// The screen is true colour: a DIB's colours come from its own colour table (DIB_RGB_COLORS),
// and palettes are objects to create, select, realise and delete, which change no pixel.
// Every call clips to the device context's visible region; a DIB call never reads past the
// global memory block that holds the bits, whatever the header claims.
#pragma once

#include "platform/types.h"

// Stock objects live for the whole run and are not counted; 0 for an unknown number.
HGDIOBJ GetStockObject(INT object);
// Deletes a brush, font or palette. FALSE for an unknown handle and for an object still selected
// into a live device context (it stays); TRUE, doing nothing, for a stock object.
BOOL DeleteObject(HGDIOBJ object);
// Selects a brush, pen or font; returns the one it replaces, 0 on failure (palettes go in with
// SelectPalette).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HBRUSH CreateSolidBrush(COLORREF colour);
// Fill the rectangle (right and bottom edges excluded), or its one-pixel border, with the
// brush's colour. 0 for an unknown DC or brush and for NULL_BRUSH.
INT FillRect(HDC dc, const RECT* rect, HBRUSH brush);
INT FrameRect(HDC dc, const RECT* rect, HBRUSH brush);

// Copies palNumEntries entries; when the head lies in a global block, only the entries inside
// that block. SelectPalette returns the palette it replaces (0 when there was none or on
// failure); RealizePalette returns the selected palette's number of entries, 0 without one.
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL force_background);
UINT RealizePalette(HDC dc);

// Returns the previous mode, 0 (nothing changed) for a mode outside 1..3. On this true-colour
// screen every mode stretches like COLORONCOLOR: the source pixel under each destination pixel's
// centre.
INT SetStretchBltMode(HDC dc, INT mode);
INT GetStretchBltMode(HDC dc);

// The bitmap: a core (12-byte) or info (16 bytes and more) header with its colour table, rows of
// 1, 4, 8, 16 (5-5-5, or masks of BI_BITFIELDS), 24 or 32 bits (8-8-8 or masks), uncompressed
// or run-length encoded (BI_RLE8, BI_RLE4),
// bottom-up (top-down for an info header with a negative height). The source origin is the
// bitmap's bottom-left corner, its top-left for a top-down one. Only SRCCOPY and DIB_RGB_COLORS
// are drawn; colour indices past the table give black. Pixels that the bits do not supply (past
// the block's end, outside the scan lines given, skipped by run-length deltas) leave the screen
// as it was.
// StretchDIBits returns the number of source scan lines inside the bitmap, SetDIBitsToDevice
// the number of the scan lines given that the bitmap has; 0 on failure (an unknown DC, bits in
// no global block, a header that cannot be drawn, a zero extent, another raster operation).
INT StretchDIBits(HDC dc, INT dest_x, INT dest_y, INT dest_width, INT dest_height, INT src_x,
                  INT src_y, INT src_width, INT src_height, const void* bits,
                  const BITMAPINFO* info, UINT colour_use, DWORD rop);
INT SetDIBitsToDevice(HDC dc, INT dest_x, INT dest_y, INT width, INT height, INT src_x,
                      INT src_y, UINT start_scan, UINT scan_lines, const void* bits,
                      const BITMAPINFO* info, UINT colour_use);

// Text in the device context's font (the system font by default), colours and background mode
// (black on opaque white by default). The text is 8-bit ANSI (code page 1252); a count below 0
// means up to the terminating zero. The opaque background covers each line's cells only.
// DrawText returns the height of the text (lines x line height); DT_BOTTOM and DT_VCENTER apply
// with DT_SINGLELINE only; with DT_CALCRECT it draws nothing and sets the rectangle's right and
// bottom to the text's extent.
INT DrawText(HDC dc, LPCSTR text, INT count, RECT* rect, UINT format);
// One line with its top-left corner at (x, y), no prefix handling; FALSE for a count below 0.
BOOL TextOut(HDC dc, INT x, INT y, LPCSTR text, INT count);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
INT SetBkMode(HDC dc, INT mode);
DWORD GetTextExtent(HDC dc, LPCSTR text, INT count);  // width in the low word, height high

struct TEXTMETRIC {
  INT tmHeight;
  INT tmAscent;
  INT tmDescent;
  INT tmInternalLeading;
  INT tmExternalLeading;
  INT tmAveCharWidth;
  INT tmMaxCharWidth;
};
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);

// A font by face name and point size at 96 dots per inch (the dialogs' "Helv" and "MS Sans
// Serif" 8 points: line height 13, average character width 7); "System" is the system font
// (line height 16). 0 for a size outside 1..72 points. Counted until deleted.
HFONT CreatePointFont(LPCSTR face, INT points, BOOL bold);
