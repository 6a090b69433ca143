#include "platform/gdi/dib_pixels.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

static_assert(std::endian::native == std::endian::little,
              "FetchBgrRun reads pixels as little-endian words");

constexpr std::uint32_t kUnset = 0xFF000000u;  // no screen pixel has bits above 23

// The table can be shorter than the depth allows, so the index is checked before it is used.
std::uint32_t TableColour(const DibFormat& format, unsigned index) {
  return index < format.colours.size() ? format.colours[index] : 0;
}

// The channel's value of `pixel` as 8 bits: a narrower one with its high bits repeated below
// (5 bits 0x1F give 0xFF), a wider one cut to its high 8.
std::uint32_t ChannelValue(std::uint32_t pixel, DibFormat::Channel channel) {
  // Done in 64 bits because a channel may be 32 bits wide, and 1 << 32 does not fit a 32-bit type.
  const std::uint32_t value = static_cast<std::uint32_t>(
      (std::uint64_t{pixel} >> channel.shift) & ((std::uint64_t{1} << channel.bits) - 1));
  if (channel.bits >= 8) return value >> (channel.bits - 8);
  std::uint32_t out = 0;
  // Copies of the value are laid down from the top bit until 8 bits are full: 5 bits 0x15 give
  // 0xA8, then 0x15 >> 2 = 5 fills the rest, making 0xAD. The width must be at least 1 or the loop
  // would not end; ReadDibFormat sees to that for 16 and 32 bits.
  for (int filled = 0; filled < 8; filled += channel.bits) {
    out |= filled + channel.bits <= 8 ? value << (8 - filled - channel.bits)
                                      : value >> (filled + channel.bits - 8);
  }
  return out;
}

std::uint32_t MaskedPixel(const DibFormat& format, std::uint32_t pixel) {
  return (ChannelValue(pixel, format.red) << 16) | (ChannelValue(pixel, format.green) << 8) |
         ChannelValue(pixel, format.blue);
}

}  // namespace

std::optional<std::uint32_t> FetchPixel(const DibFormat& format, const unsigned char* row,
                                        std::int64_t row_bytes, std::int64_t column) {
  // Counts the bits up to the end of this pixel, rounded up to bytes: column 8 at 1 bit ends at
  // bit 9 and needs 2 bytes. Only the far end is measured, so `column` has to be 0 or more.
  const std::int64_t end_bit = (column + 1) * format.bit_count;
  if ((end_bit + 7) / 8 > row_bytes) return std::nullopt;
  switch (format.bit_count) {
    case 1: {
      // The leftmost pixel is the highest bit: column 10 is byte 1, shifted right by 5.
      const unsigned byte = row[column >> 3];
      return TableColour(format, (byte >> (7 - (column & 7))) & 1u);
    }
    case 4: {
      const unsigned byte = row[column >> 1];
      return TableColour(format, (column & 1) != 0 ? byte & 0x0Fu : byte >> 4);
    }
    case 8: return TableColour(format, row[column]);
    case 16:
      return MaskedPixel(format, row[2 * column] | (std::uint32_t{row[2 * column + 1]} << 8));
    case 24: return PixelFromBgr(row + 3 * column);
    default: {
      const unsigned char* at = row + 4 * column;
      return MaskedPixel(format, at[0] | (std::uint32_t{at[1]} << 8) |
                                     (std::uint32_t{at[2]} << 16) | (std::uint32_t{at[3]} << 24));
    }
  }
}

void FetchPixels(const DibFormat& format, const unsigned char* row, const std::int64_t* columns,
                 std::uint32_t* out, int count) {
  // One loop per depth keeps the depth's test out of the loop.
  const std::uint32_t* table = format.colours.data();
  const std::size_t entries = format.colours.size();
  auto indexed = [&](unsigned index) { return index < entries ? table[index] : 0u; };
  switch (format.bit_count) {
    case 1:
      for (int i = 0; i < count; ++i) {
        const std::int64_t c = columns[i];
        out[i] = indexed((row[c >> 3] >> (7 - (c & 7))) & 1u);
      }
      break;
    case 4:
      for (int i = 0; i < count; ++i) {
        const std::int64_t c = columns[i];
        const unsigned byte = row[c >> 1];
        out[i] = indexed((c & 1) != 0 ? byte & 0x0Fu : byte >> 4);
      }
      break;
    case 8:
      for (int i = 0; i < count; ++i) out[i] = indexed(row[columns[i]]);
      break;
    case 24:
      for (int i = 0; i < count; ++i) out[i] = PixelFromBgr(row + 3 * columns[i]);
      break;
    default:  // 16 and 32 bits are rare: the careful path serves them
      for (int i = 0; i < count; ++i) {
        // The result can be dereferenced because columns inside the row always end within the
        // stride.
        out[i] = *FetchPixel(format, row, format.stride, columns[i]);
      }
      break;
  }
}

void FetchBgrRun(const unsigned char* row, std::int64_t first_column, std::uint32_t* out,
                 int count) {
  // Four bytes read at once and the fourth masked off; the last pixel alone, as its fourth
  // byte may lie past the row. The loop is written for the compiler to vectorise.
  const unsigned char* bgr = row + 3 * first_column;
  for (int i = 0; i + 1 < count; ++i) {
    std::uint32_t pixel;
    std::memcpy(&pixel, bgr + 3 * i, sizeof pixel);
    out[i] = pixel & 0x00FFFFFFu;
  }
  if (count > 0) out[count - 1] = PixelFromBgr(bgr + 3 * (count - 1));
}

// Writes only what was asked for: a binary search finds the row's slot, or drops the run, and
// another finds the first kept column at or after `x`. With columns 0, 12 and 20 kept, a run of 5
// from x = 10 sets column 12 alone, using index_of(2). Both lists must be ascending for this to
// work.
template <typename IndexOf>
void RunLengthImage::put_run(std::int64_t row, std::int64_t x, std::int64_t count,
                             IndexOf index_of) {
  const auto kept_row = std::lower_bound(rows_.begin(), rows_.end(), row);
  if (kept_row == rows_.end() || *kept_row != row) return;
  // A run that goes past the bitmap's width is cut there and does not wrap into the next row.
  const std::int64_t end = std::min(x + count, format_.width);
  std::uint32_t* line =
      pixels_.data() + (kept_row - rows_.begin()) * static_cast<std::ptrdiff_t>(columns_.size());
  for (auto column = std::lower_bound(columns_.begin(), columns_.end(), x);
       column != columns_.end() && *column < end; ++column) {
    line[column - columns_.begin()] =
        TableColour(format_, static_cast<unsigned>(index_of(*column - x)));
  }
}

// The grid is sized from the members, since the parameters have already been moved from; this
// relies on rows_ and columns_ being declared before pixels_.
RunLengthImage::RunLengthImage(const DibFormat& format, const unsigned char* bits, std::size_t size,
                               std::vector<std::int64_t> rows, std::vector<std::int64_t> columns)
    : format_(format),
      rows_(std::move(rows)),
      columns_(std::move(columns)),
      pixels_(rows_.size() * columns_.size(), kUnset) {
  if (rows_.empty() || columns_.empty()) return;
  const bool four_bit = format.compression == BI_RLE4;
  // The list ascends and the runs never move back to an earlier row, so decoding can stop once
  // this row is passed.
  const std::int64_t last_row = rows_.back();
  std::size_t at = 0;
  std::int64_t x = 0;
  std::int64_t row = 0;
  // Every step needs two bytes; the data ending anywhere simply ends the picture.
  while (at + 2 <= size && row <= last_row) {
    const unsigned count = bits[at];
    const unsigned value = bits[at + 1];
    at += 2;
    if (count != 0) {  // a run of `count` pixels of one index (two alternating for 4 bits)
      // `k` counts from the start of the run, not of the row, so value 0x12 with count 3 gives
      // indices 1, 2, 1 at any column.
      put_run(row, x, count, [&](std::int64_t k) {
        return four_bit ? ((k & 1) != 0 ? value & 0x0Fu : value >> 4) : value;
      });
      x += count;
    } else if (value == 0) {  // end of line
      x = 0;
      ++row;
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // delta: move right and up
      if (at + 2 > size) break;
      x += bits[at];
      row += bits[at + 1];
      at += 2;
    } else {  // absolute: `value` indices follow, padded to a 16-bit boundary
      // Five 4-bit indices take 3 data bytes, and 4 with the padding.
      const std::size_t data_bytes = four_bit ? (value + 1) / 2 : value;
      const std::size_t padded = (data_bytes + 1) & ~std::size_t{1};
      const unsigned char* data = bits + at;
      // `at` is not above `size` here, so the subtraction cannot wrap. If 2 bytes are left for
      // five 4-bit indices, 4 pixels are still set.
      const std::int64_t available = static_cast<std::int64_t>(
          four_bit ? 2 * std::min(data_bytes, size - at) : std::min(data_bytes, size - at));
      put_run(row, x, std::min<std::int64_t>(value, available), [&](std::int64_t k) {
        return four_bit ? ((k & 1) != 0 ? data[k / 2] & 0x0Fu : unsigned{data[k / 2]} >> 4)
                        : unsigned{data[k]};
      });
      at += padded;  // past the end when the data stops inside the run: the loop ends
      x += value;
    }
  }
}

std::optional<std::uint32_t> RunLengthImage::at(std::size_t row_slot,
                                                std::size_t column_slot) const {
  // The slots are positions in the lists given to the constructor, not bitmap coordinates, and
  // must be below the sizes of those lists.
  const std::uint32_t pixel = pixels_[row_slot * columns_.size() + column_slot];
  if (pixel == kUnset) return std::nullopt;
  return pixel;
}
