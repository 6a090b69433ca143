/*
 * Turns the bytes of a bitmap header into a DibFormat, or into none as soon as a check fails. The
 * limit `room` is settled first, from the global block or from the header's own size, and the
 * masks and the colour table are then measured against it. The fields come from the core or the
 * info layout; size, depth and compression are checked before the channels or the table are
 * filled, and the row stride is worked out last.
 */
#include "platform/gdi/dib_format.h"

#include <algorithm>
#include <cstddef>

#include "platform/gdi/global_bounds.h"

namespace {

bool IsDrawableDepth(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// A mask as a channel; none when it is empty or not one run of bits within `bits`.
std::optional<DibFormat::Channel> ChannelOfMask(DWORD mask, int bits) {
  // The width test comes before the shift because shifting a 32-bit value by 32 is undefined.
  if (mask == 0 || (bits < 32 && (mask >> bits) != 0)) return std::nullopt;
  // 0xF800 gives shift 11 and 5 bits; 0x0F0F leaves 0xF0 after its first run and is refused.
  DibFormat::Channel channel;
  while ((mask & 1u) == 0) mask >>= 1, ++channel.shift;
  while ((mask & 1u) != 0) mask >>= 1, ++channel.bits;
  if (mask != 0) return std::nullopt;  // a second run
  return channel;
}

}  // namespace

std::optional<DibFormat> ReadDibFormat(const BITMAPINFO* info) {
  if (info == nullptr) return std::nullopt;
  const auto* base = reinterpret_cast<const unsigned char*>(info);
  const std::optional<std::size_t> in_block = BytesToBlockEnd(info);
  std::size_t room = in_block.value_or(kLargestDibHeader);
  if (room < sizeof(DWORD)) return std::nullopt;
  const DWORD header_size = ReadPacked<DWORD>(base, sizeof(DWORD));  // biSize or bcSize
  if (header_size < 12 || (header_size > 12 && header_size < 16) || header_size > room) {
    return std::nullopt;
  }
  if (!in_block) room = header_size + 256 * sizeof(RGBQUAD);  // a caller's own structure

  DibFormat format;
  std::size_t entry_size = sizeof(RGBQUAD);
  std::uint64_t table_count = 0;
  if (header_size == sizeof(BITMAPCOREHEADER)) {
    const auto core = ReadPacked<BITMAPCOREHEADER>(base, header_size);
    format.width = core.bcWidth;
    format.height = core.bcHeight;
    format.bit_count = core.bcBitCount;
    entry_size = sizeof(RGBTRIPLE);
  } else {
    const auto header = ReadPacked<BITMAPINFOHEADER>(base, header_size);
    format.width = header.biWidth;
    format.top_down = header.biHeight < 0;
    // Widened before the sign is turned, so a height of -2147483648 becomes 2147483648 instead of
    // overflowing.
    format.height = header.biHeight < 0 ? -static_cast<std::int64_t>(header.biHeight)
                                        : header.biHeight;
    format.bit_count = header.biBitCount;
    format.compression = header.biCompression;
    table_count = header.biClrUsed;
  }
  if (format.width <= 0 || format.height <= 0 || !IsDrawableDepth(format.bit_count)) {
    return std::nullopt;
  }
  const bool rle_ok = (format.compression == BI_RLE8 && format.bit_count == 8) ||
                      (format.compression == BI_RLE4 && format.bit_count == 4);
  const bool direct = format.bit_count == 16 || format.bit_count == 32;
  if (format.compression == BI_BITFIELDS && direct) {
    const std::size_t at = header_size >= kHeaderWithBitFieldMasks ? 40 : header_size;
    if (at + 12 > room) return std::nullopt;
    const auto red = ChannelOfMask(ReadPacked<DWORD>(base + at, 4), format.bit_count);
    const auto green = ChannelOfMask(ReadPacked<DWORD>(base + at + 4, 4), format.bit_count);
    const auto blue = ChannelOfMask(ReadPacked<DWORD>(base + at + 8, 4), format.bit_count);
    if (!red || !green || !blue) return std::nullopt;
    format.red = *red, format.green = *green, format.blue = *blue;
  } else if (format.compression != BI_RGB && (!rle_ok || format.top_down)) {
    return std::nullopt;
  } else if (format.bit_count == 16) {
    format.red = {10, 5}, format.green = {5, 5}, format.blue = {0, 5};
  } else if (format.bit_count == 32) {
    format.red = {16, 8}, format.green = {8, 8}, format.blue = {0, 8};
  }

  if (format.bit_count <= 8) {
    const std::uint64_t full = std::uint64_t{1} << format.bit_count;
    if (table_count == 0 || table_count > full) table_count = full;
    // Only whole entries that fit are kept: a 4-bit bitmap with a 40-byte header in 100 bytes has
    // room for 60 / 4 = 15 of its 16 colours. Pixels that use the lost index come out black.
    const std::size_t fits = (room - header_size) / entry_size;
    table_count = std::min<std::uint64_t>(table_count, fits);
    format.colours.resize(static_cast<std::size_t>(table_count));
    for (std::size_t i = 0; i < format.colours.size(); ++i) {
      format.colours[i] = PixelFromBgr(base + header_size + i * entry_size);
    }
  }
  // Rounds the row's bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, 4 words, 16
  // bytes.
  format.stride = (format.width * format.bit_count + 31) / 32 * 4;
  return format;
}
