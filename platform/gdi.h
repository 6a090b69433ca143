// GDI side of the platform: drawing through device contexts (obtained with GetDC or BeginPaint,
// platform/user.h), stock objects, brushes, palettes, device-independent bitmaps and text.
//
// The screen is true colour: a DIB's colours come from its own colour table (DIB_RGB_COLORS),
// and palettes are objects to create, select, realise and delete, which change no pixel.
// Every call clips to the device context's visible region; a DIB call never reads past the
// global memory block that holds the bits, whatever the header claims.
#pragma once

#include "platform/types.h"

HGDIOBJ GetStockObject(INT object);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HBRUSH CreateSolidBrush(COLORREF colour);
INT FillRect(HDC dc, const RECT* rect, HBRUSH brush);
INT FrameRect(HDC dc, const RECT* rect, HBRUSH brush);

HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL force_background);
UINT RealizePalette(HDC dc);

INT SetStretchBltMode(HDC dc, INT mode);  // returns the previous mode
INT GetStretchBltMode(HDC dc);

// Returns the number of scan lines drawn, 0 on failure.
INT StretchDIBits(HDC dc, INT dest_x, INT dest_y, INT dest_width, INT dest_height, INT src_x,
                  INT src_y, INT src_width, INT src_height, const void* bits,
                  const BITMAPINFO* info, UINT colour_use, DWORD rop);
INT SetDIBitsToDevice(HDC dc, INT dest_x, INT dest_y, INT width, INT height, INT src_x,
                      INT src_y, UINT start_scan, UINT scan_lines, const void* bits,
                      const BITMAPINFO* info, UINT colour_use);

// Text in the device context's font (the system font by default), colours and background mode
// (black on opaque white by default). The text is 8-bit ANSI. Returns the height of the text.
INT DrawText(HDC dc, LPCSTR text, INT count, RECT* rect, UINT format);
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

// A font by face name and point size (the dialogs' "Helv" and "MS Sans Serif"); 0 when none.
HFONT CreatePointFont(LPCSTR face, INT points, BOOL bold);
