// The temporary bitmap file loaded into memory: a PackedDib is the address of one locked
// global memory block holding the BMP file less its 14-byte file header (bitmap header, colour
// table, pixel rows), handed unchanged to the DIB drawing calls. The block's handle is not
// kept: FreePackedDib finds it from the address.
//
// Header size 12 is a core header (3-byte colour entries); 16 and up a header laid out like an
// info header as far as it goes (4-byte entries, biClrUsed read from size 36 up).
//
// What a file must be to load, beyond "BM" and a valid header size:
//   * bit counts 1, 4 and 8 (2, 16, 256 colours unless biClrUsed says otherwise), 24, and the
//     16 and 32 bits per pixel of real files (no colour table unless biClrUsed gives one),
//     uncompressed (BI_RGB) or with bit-field masks (BI_BITFIELDS: in the header from 52 bytes
//     up, else three 32-bit masks right behind it, before any colour table; the masks are
//     checked when drawn). Every other bit count is refused.
//   * the block holds the whole header, the colour table and the pixel rows that the header
//     describes (rows of DibWidth x DibHeight pixels, each padded to 4 bytes; compressed rows
//     are checked when drawn, against the block's size), so nothing that reads a loaded
//     PackedDib by its own description reads past its end.
#pragma once

#include "platform/types.h"

using PackedDib = BYTE*;

// Reads the BMP file `file_name` (the system's path form) into a new block: exactly bfSize - 14
// bytes behind the file header, in pieces of 32768 bytes. Returns the PackedDib, owned by the
// caller and released with FreePackedDib; null when the file cannot be opened, is short, is not
// "BM", no block can be had, or the bitmap is refused as above. The file is always closed and
// no block is left behind on failure.
PackedDib LoadBitmapFile(LPCSTR file_name);

// Why LoadBitmapFile refuses the file `file_name`, in words for a person; null when it loads.
const char* BitmapFileRefusal(LPCSTR file_name);

// Unlocks and frees the block of `dib` (found from its address). Nothing for null.
void FreePackedDib(PackedDib dib);

// The header size (bcSize or biSize).
DWORD DibHeaderSize(const BYTE* dib);
// bcWidth for a core header, else the low 16 bits of biWidth.
WORD DibWidth(const BYTE* dib);
// bcHeight for a core header, else the low 16 bits of biHeight.
WORD DibHeight(const BYTE* dib);
// The bytes of one colour-table entry: 3 (blue, green, red) for a core header, else 4.
DWORD DibColourEntryBytes(const BYTE* dib);

// The address of the pixel rows: the block plus the header size plus the colour table's size
// (and the 12 bytes of bit-field masks behind a header too short to hold them). Sets
// DibColourCount and DibColourTableSize to describe `dib`.
BYTE* DibBits(PackedDib dib);

// The colour-table entries and bytes of the PackedDib of the last DibBits call; 0 at first.
extern DWORD DibColourCount;
extern DWORD DibColourTableSize;
