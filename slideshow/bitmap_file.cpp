#include "slideshow/bitmap_file.h"

#include <cstdint>

#include "platform/kernel.h"

DWORD DibColourCount = 0;
DWORD DibColourTableSize = 0;

namespace {

constexpr WORD kBitmapSignature = 0x4D42;  // "BM"
constexpr UINT kFileHeaderBytes = sizeof(BITMAPFILEHEADER);
constexpr DWORD kReadPieceBytes = 32768;
constexpr DWORD kCoreHeaderBytes = sizeof(BITMAPCOREHEADER);
constexpr DWORD kSmallestInfoHeaderBytes = 16;  // up to and including biBitCount

bool IsCoreHeader(const BYTE* dib) { return DibHeaderSize(dib) == kCoreHeaderBytes; }

BITMAPCOREHEADER CoreHeader(const BYTE* dib) {
  return ReadPacked<BITMAPCOREHEADER>(dib, sizeof(BITMAPCOREHEADER));
}
BITMAPINFOHEADER InfoHeader(const BYTE* dib) {
  return ReadPacked<BITMAPINFOHEADER>(dib, DibHeaderSize(dib));
}

WORD BitCount(const BYTE* dib) {
  return IsCoreHeader(dib) ? CoreHeader(dib).bcBitCount : InfoHeader(dib).biBitCount;
}

// The colour count a bit count implies when the header gives none: 2, 16 or 256 for 1, 4 or 8
// bits; no table for 16, 24 and 32 bits; 2 to the power b for the counts that never load.
DWORD ColourCountForBits(WORD bits) {
  if (bits == 16 || bits == 24 || bits >= 32) return 0;
  return DWORD{1} << bits;
}

DWORD ColourCount(const BYTE* dib) {
  const DWORD count = IsCoreHeader(dib) ? 0 : InfoHeader(dib).biClrUsed;
  return count != 0 ? count : ColourCountForBits(BitCount(dib));
}

bool IsCompressed(const BYTE* dib) {
  return !IsCoreHeader(dib) && InfoHeader(dib).biCompression != BI_RGB;
}

// Whether a block of `size` bytes is a bitmap that loads (see the header).
bool IsLoadable(const BYTE* dib, DWORD size) {
  if (size < 4) return false;
  const DWORD header = DibHeaderSize(dib);
  if (header != kCoreHeaderBytes && header < kSmallestInfoHeaderBytes) return false;
  if (header > size) return false;

  const WORD bits = BitCount(dib);
  const bool direct = bits == 16 || bits == 32;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && !direct) return false;
  if (direct && IsCompressed(dib)) return false;

  const std::uint64_t table =
      std::uint64_t{ColourCount(dib)} * std::uint64_t{DibColourEntryBytes(dib)};
  std::uint64_t rows = 0;
  if (!IsCompressed(dib)) {
    const std::uint64_t row_bytes = (std::uint64_t{DibWidth(dib)} * bits + 31) / 32 * 4;
    rows = row_bytes * DibHeight(dib);
  }
  return std::uint64_t{header} + table + rows <= size;
}

// Reads `size` bytes into `block` in pieces of 32768; false when any piece comes up short.
bool ReadPieces(HFILE file, BYTE* block, DWORD size) {
  DWORD done = 0;
  while (done < size) {
    const DWORD remaining = size - done;
    const auto piece = static_cast<UINT>(remaining < kReadPieceBytes ? remaining : kReadPieceBytes);
    if (_lread(file, block + done, piece) != piece) return false;
    done += piece;
  }
  return true;
}

}  // namespace

PackedDib LoadBitmapFile(LPCSTR file_name) {
  const HFILE file = _lopen(file_name, OF_READ | OF_SHARE_DENY_WRITE);
  if (file == HFILE_ERROR) return nullptr;

  BITMAPFILEHEADER file_header;
  if (_lread(file, &file_header, kFileHeaderBytes) != kFileHeaderBytes ||
      file_header.bfType != kBitmapSignature) {
    _lclose(file);
    return nullptr;
  }
  const DWORD size = file_header.bfSize - DWORD{kFileHeaderBytes};

  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  auto* dib = static_cast<BYTE*>(GlobalLock(block));
  if (dib == nullptr) {
    if (block != 0) GlobalFree(block);
    _lclose(file);
    return nullptr;
  }
  const bool read = ReadPieces(file, dib, size);
  _lclose(file);
  if (!read || !IsLoadable(dib, size)) {
    FreePackedDib(dib);
    return nullptr;
  }
  return dib;
}

void FreePackedDib(PackedDib dib) {
  if (dib == nullptr) return;
  const HGLOBAL block = GlobalHandle(dib);
  GlobalUnlock(block);
  GlobalFree(block);
}

DWORD DibHeaderSize(const BYTE* dib) {
  return ReadPacked<DWORD>(dib, sizeof(DWORD));  // biSize and bcSize alike
}

WORD DibWidth(const BYTE* dib) {
  return IsCoreHeader(dib) ? CoreHeader(dib).bcWidth : static_cast<WORD>(InfoHeader(dib).biWidth);
}

WORD DibHeight(const BYTE* dib) {
  return IsCoreHeader(dib) ? CoreHeader(dib).bcHeight
                           : static_cast<WORD>(InfoHeader(dib).biHeight);
}

DWORD DibColourEntryBytes(const BYTE* dib) { return IsCoreHeader(dib) ? 3 : 4; }

BYTE* DibBits(PackedDib dib) {
  DibColourCount = ColourCount(dib);
  DibColourTableSize = DibColourEntryBytes(dib) * DibColourCount;
  return dib + DibHeaderSize(dib) + DibColourTableSize;
}
