// One tick of the slide show: the next picture of the catalogue drawn on the saver window with
// its palette, on black, centred or stretched, with its title and the banner.
#pragma once

#include "platform/types.h"
#include "slideshow/bitmap_file.h"

// The line drawn at the top of the screen at every tick. It is also the format wsprintf copies
// into the shared text buffer, so it holds no '%'. The number is one of those kept for fiction.
inline constexpr char kSlideBanner[] =
    "Zentor Screen Saver Sampler from Zentor Software - for information call 555-0142";

// The logical palette is built in a buffer of this many bytes: a 4-byte head and the entries.
inline constexpr DWORD kPaletteBufferSize = 2048;
// The entries that fit behind the head. A picture that claims more colours (only a malformed
// file does) gets a palette of its first 511 colours.
inline constexpr WORD kMaxPaletteEntries = (kPaletteBufferSize - 4) / 4;

// Fills `buffer` (kPaletteBufferSize bytes) as a LOGPALETTE for `picture`: version 0x300 and
// one entry for each of the picture's colour-table entries, red, green and blue taken from the
// entry's third, second and first byte, flags 0; at most kMaxPaletteEntries entries. A 24-bit
// picture gives a palette of no entries. Sets DibColourCount and DibColourTableSize, as DibBits
// does.
void BuildSlidePalette(PackedDib picture, BYTE* buffer);

// The work of one WM_TIMER of the saver window: loads the next picture (LoadNextPicture). With
// no picture it returns at once: nothing is drawn, no device context taken, and the cursor
// stays on the same name. Otherwise it realises the picture's palette (or draws without one
// when no palette buffer can be allocated), fills the client area black, draws the picture
// (stretched over the window when FullScreen is set, else at its own size centred, its top
// left corner never left of or above the window), the picture's title from the catalogue at
// the bottom when ShowText is set and it is not empty, and kSlideBanner at the top; then moves
// the catalogue cursor on. Everything it takes (device context, palette buffer, palette) is
// given back before it returns; the picture stays in CurrentPicture.
void ShowNextPicture(HWND window);
