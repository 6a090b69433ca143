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

DWORD Compression(const BYTE* dib) {
  return IsCoreHeader(dib) ? BI_RGB : InfoHeader(dib).biCompression;
}

// Rows stored pixel by pixel (bit-field masks only say where the colours lie in a pixel).
bool HasPlainRows(const BYTE* dib) {
  return Compression(dib) == BI_RGB || Compression(dib) == BI_BITFIELDS;
}

// The three masks behind a header too short to hold them: 12 bytes, before any colour table.
DWORD MaskBytes(const BYTE* dib) {
  const bool masks_behind =
      Compression(dib) == BI_BITFIELDS && DibHeaderSize(dib) < kHeaderWithBitFieldMasks;
  return masks_behind ? 12 : 0;
}

// Why a block of `size` bytes is not a bitmap that loads (see the header); null when it is.
const char* Refusal(const BYTE* dib, DWORD size) {
  if (size < 4) return "the bitmap header is cut short";
  const DWORD header = DibHeaderSize(dib);
  if (header != kCoreHeaderBytes && header < kSmallestInfoHeaderBytes) {
    return "the bitmap header has a size no loader knows";
  }
  if (header > size) return "the bitmap header is cut short";

  const WORD bits = BitCount(dib);
  const bool direct = bits == 16 || bits == 32;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && !direct) {
    return "the bitmap has a bit count other than 1, 4, 8, 16, 24 or 32";
  }
  if (direct && !HasPlainRows(dib)) return "the 16- or 32-bit bitmap is compressed";

  const std::uint64_t table =
      std::uint64_t{ColourCount(dib)} * std::uint64_t{DibColourEntryBytes(dib)} + MaskBytes(dib);
  std::uint64_t rows = 0;
  if (HasPlainRows(dib)) {
    const std::uint64_t row_bytes = (std::uint64_t{DibWidth(dib)} * bits + 31) / 32 * 4;
    rows = row_bytes * DibHeight(dib);
  }
  if (std::uint64_t{header} + table + rows > size) {
    return "the file is shorter than its colour table and rows";
  }
  return nullptr;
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

// LoadBitmapFile, telling why it fails in `refusal` when that is not null.
PackedDib LoadBitmap(LPCSTR file_name, const char** refusal) {
  const auto refuse = [refusal](const char* why) -> PackedDib {
    if (refusal != nullptr) *refusal = why;
    return nullptr;
  };
  const HFILE file = _lopen(file_name, OF_READ | OF_SHARE_DENY_WRITE);
  if (file == HFILE_ERROR) return refuse("the file cannot be opened");

  BITMAPFILEHEADER file_header;
  if (_lread(file, &file_header, kFileHeaderBytes) != kFileHeaderBytes ||
      file_header.bfType != kBitmapSignature) {
    _lclose(file);
    return refuse("not a BMP file");
  }
  const DWORD size = file_header.bfSize - DWORD{kFileHeaderBytes};

  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  auto* dib = static_cast<BYTE*>(GlobalLock(block));
  if (dib == nullptr) {
    if (block != 0) GlobalFree(block);
    _lclose(file);
    return refuse("no memory block of the size its header gives");
  }
  const bool read = ReadPieces(file, dib, size);
  _lclose(file);
  const char* why = read ? Refusal(dib, size) : "the file is shorter than its header says";
  if (why != nullptr) {
    FreePackedDib(dib);
    return refuse(why);
  }
  return dib;
}

}  // namespace

PackedDib LoadBitmapFile(LPCSTR file_name) { return LoadBitmap(file_name, nullptr); }

const char* BitmapFileRefusal(LPCSTR file_name) {
  const char* why = nullptr;
  FreePackedDib(LoadBitmap(file_name, &why));
  return why;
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
  return dib + DibHeaderSize(dib) + MaskBytes(dib) + DibColourTableSize;
}
