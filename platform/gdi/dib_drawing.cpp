// StretchDIBits and SetDIBitsToDevice: both place a source rectangle of the bitmap onto a
// destination rectangle and sample it nearest-neighbour, so at 1:1 they draw the same pixels.
//
// Destination pixel i of an extent of D pixels shows source pixel floor((2i + 1) * S / (2D)) of
// an extent of S pixels (the source pixel under the destination pixel's centre), counted from
// the far end when the two rectangles' signs differ (a mirrored copy). Where the source is
// larger than the destination along an axis (a picture shrunk), destination pixel i instead
// shows the mean of the source pixels floor(i * S / D) to floor((i + 1) * S / D) - 1 along it:
// area averaging, so a shrunk photo keeps its detail smooth instead of shimmering with the
// pixels that nearest-neighbour sampling happens to pick. Source coordinates follow
// the platform: for a bottom-up bitmap the origin is its bottom-left corner, for a top-down one
// its top-left corner. Source pixels outside the bitmap, outside the supplied scan lines, or
// whose bytes lie past the end of the global block holding the bits, leave the destination
// pixel as it was; so do the pixels a run-length bitmap skips.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/dc_state.h"
#include "platform/gdi/dib_format.h"
#include "platform/gdi/dib_pixels.h"
#include "platform/gdi/global_bounds.h"

namespace {

// One axis of a placement: `dest_extent` destination pixels from `dest_start` showing
// `source_extent` source pixels from `source_start`, both extents above 0.
struct Axis {
  int dest_start = 0;
  int dest_extent = 0;
  std::int64_t source_start = 0;
  std::int64_t source_extent = 0;
  bool mirrored = false;

  std::int64_t source_of(int dest_index) const {
    const std::int64_t i = mirrored ? dest_extent - 1 - dest_index : dest_index;
    return source_start + (2 * i + 1) * source_extent / (2 * std::int64_t{dest_extent});
  }
  bool shrinks() const { return source_extent > dest_extent; }
  // The source pixels [first, second) that destination pixel `dest_index` shows: its share of
  // the source when the axis shrinks, else the one pixel under its centre.
  std::pair<std::int64_t, std::int64_t> sources_of(int dest_index) const {
    if (!shrinks()) return {source_of(dest_index), source_of(dest_index) + 1};
    const std::int64_t i = mirrored ? dest_extent - 1 - dest_index : dest_index;
    return {source_start + i * source_extent / dest_extent,
            source_start + (i + 1) * source_extent / dest_extent};
  }
};

// An axis from the call's signed rectangles; false when either extent is 0.
bool MakeAxis(int dest, int dest_extent, std::int64_t source, std::int64_t source_extent,
              Axis& axis) {
  if (dest_extent == 0 || source_extent == 0) return false;
  axis.dest_start = dest_extent < 0 ? dest + dest_extent : dest;
  axis.dest_extent = std::abs(dest_extent);
  axis.source_start = source_extent < 0 ? source + source_extent : source;
  axis.source_extent = source_extent < 0 ? -source_extent : source_extent;
  axis.mirrored = (dest_extent < 0) != (source_extent < 0);
  return true;
}

struct Placement {
  Axis x;
  Axis y;                       // source rows counted from the bitmap's origin corner
  std::int64_t first_scan = 0;  // the bits hold scan lines first_scan ..
  std::int64_t scan_count = 0;  // .. first_scan + scan_count - 1
};

constexpr std::int64_t kNone = INT64_MIN;

// For each destination index in [begin, end): the source index, or kNone when outside
// [low, high).
std::vector<std::int64_t> SourceMap(const Axis& axis, int begin, int end, std::int64_t low,
                                    std::int64_t high) {
  std::vector<std::int64_t> map;
  map.reserve(static_cast<std::size_t>(std::max(0, end - begin)));
  for (int i = begin; i < end; ++i) {
    const std::int64_t s = axis.source_of(i);
    map.push_back(s >= low && s < high ? s : kNone);
  }
  return map;
}

// The distinct valid entries of a map, ascending, and for each map entry its slot among them.
std::vector<std::int64_t> Distinct(const std::vector<std::int64_t>& map,
                                   std::vector<std::int64_t>& slots) {
  std::vector<std::int64_t> kept;
  for (std::int64_t s : map) {
    if (s != kNone) kept.push_back(s);
  }
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  slots.clear();
  for (std::int64_t s : map) {
    slots.push_back(s == kNone ? kNone
                               : std::lower_bound(kept.begin(), kept.end(), s) - kept.begin());
  }
  return kept;
}

// What a call shows: the visible part of the destination and, for each of its columns and rows,
// the source column and the scan line (counted from the origin corner) under it, or kNone.
struct SourceGrid {
  RECT bounds{};
  std::vector<std::int64_t> columns;
  std::vector<std::int64_t> lines;
  bool consecutive_columns = false;  // the shown columns are one source run, left to right
};

// Whether the source columns that are not kNone rise by one from each to the next.
bool RiseByOne(const std::vector<std::int64_t>& columns) {
  std::int64_t previous = kNone;
  for (std::int64_t column : columns) {
    if (column == kNone) continue;
    if (previous != kNone && column != previous + 1) return false;
    previous = column;
  }
  return true;
}

// The part of the destination that shows on the canvas.
RECT VisibleBounds(const Canvas& canvas, const Placement& placement) {
  const Axis& ax = placement.x;
  const Axis& ay = placement.y;
  return IntersectRects(
      canvas.client_bounds(),
      RECT{static_cast<INT>(std::clamp(ax.dest_start, -32768, 32767)),
           static_cast<INT>(std::clamp(ay.dest_start, -32768, 32767)),
           static_cast<INT>(std::clamp(ax.dest_start + ax.dest_extent, -32768, 32767)),
           static_cast<INT>(std::clamp(ay.dest_start + ay.dest_extent, -32768, 32767))});
}

// The scan line (counted from the origin corner) of source row `row` of the placement's
// source rectangle, or kNone when the bits do not hold it.
std::int64_t ScanLineOf(std::int64_t row, const Placement& placement, const DibFormat& format) {
  const Axis& ay = placement.y;
  // Destination rows run downward; the source rectangle's top is its far edge from a bottom-up
  // origin.
  const std::int64_t line =
      format.top_down ? row : 2 * ay.source_start + ay.source_extent - 1 - row;
  if (line < placement.first_scan || line >= placement.first_scan + placement.scan_count ||
      line < 0 || line >= format.height) {
    return kNone;
  }
  return line;
}

SourceGrid MapSource(const Canvas& canvas, const Placement& placement, const DibFormat& format) {
  const Axis& ax = placement.x;
  const Axis& ay = placement.y;
  SourceGrid grid;
  grid.bounds = VisibleBounds(canvas, placement);
  if (IsEmptyRect(grid.bounds)) return grid;
  const RECT& bounds = grid.bounds;
  grid.columns =
      SourceMap(ax, bounds.left - ax.dest_start, bounds.right - ax.dest_start, 0, format.width);
  grid.consecutive_columns = RiseByOne(grid.columns);
  // Lines are checked once turned into scan-line numbers.
  grid.lines = SourceMap(ay, bounds.top - ay.dest_start, bounds.bottom - ay.dest_start,
                         INT64_MIN + 1, INT64_MAX);
  for (std::int64_t& line : grid.lines) line = ScanLineOf(line, placement, format);
  return grid;
}

// What a shrinking call shows: for each visible destination column the source columns of its
// share, and for each row the scan lines of its share, those outside the bits left out.
struct SourceShares {
  RECT bounds{};
  std::vector<std::vector<std::int64_t>> columns;
  std::vector<std::vector<std::int64_t>> lines;
};

SourceShares MapShares(const Canvas& canvas, const Placement& placement, const DibFormat& format) {
  SourceShares shares;
  shares.bounds = VisibleBounds(canvas, placement);
  const RECT& bounds = shares.bounds;
  for (int x = bounds.left; x < bounds.right; ++x) {
    const auto [first, end] = placement.x.sources_of(x - placement.x.dest_start);
    std::vector<std::int64_t>& columns = shares.columns.emplace_back();
    for (std::int64_t column = std::max<std::int64_t>(first, 0);
         column < std::min(end, format.width); ++column) {
      columns.push_back(column);
    }
  }
  for (int y = bounds.top; y < bounds.bottom; ++y) {
    const auto [first, end] = placement.y.sources_of(y - placement.y.dest_start);
    std::vector<std::int64_t>& lines = shares.lines.emplace_back();
    for (std::int64_t row = first; row < end; ++row) {
      if (const std::int64_t line = ScanLineOf(row, placement, format); line != kNone)
        lines.push_back(line);
    }
  }
  return shares;
}

// The mean of the pixels pixel_at(line, column) gives (an optional pixel) for `lines` x
// `columns`, byte by byte, rounded half up; none when it gives none.
template <typename PixelAt>
std::optional<std::uint32_t> MeanPixel(const std::vector<std::int64_t>& lines,
                                       const std::vector<std::int64_t>& columns,
                                       const PixelAt& pixel_at) {
  std::uint64_t sums[4] = {};
  std::uint64_t count = 0;
  for (const std::int64_t line : lines) {
    for (const std::int64_t column : columns) {
      const std::optional<std::uint32_t> pixel = pixel_at(line, column);
      if (!pixel) continue;
      for (int byte = 0; byte < 4; ++byte) sums[byte] += *pixel >> (8 * byte) & 0xFFu;
      ++count;
    }
  }
  if (count == 0) return std::nullopt;
  std::uint32_t mean = 0;
  for (int byte = 0; byte < 4; ++byte)
    mean |= static_cast<std::uint32_t>((sums[byte] + count / 2) / count) << (8 * byte);
  return mean;
}

// Each visible destination pixel as the mean of the source pixels of its share; one whose
// share gives none stays as it was.
template <typename PixelAt>
void DrawAveraged(Canvas& canvas, const SourceShares& shares, const PixelAt& pixel_at) {
  const RECT& bounds = shares.bounds;
  canvas.for_each_span(
      bounds.left, bounds.top, bounds.right, bounds.bottom,
      [&](std::uint32_t* row, int x0, int x1, int y) {
        const auto& lines = shares.lines[static_cast<std::size_t>(y - bounds.top)];
        for (int x = x0; x < x1; ++x) {
          const auto& columns = shares.columns[static_cast<std::size_t>(x - bounds.left)];
          if (const std::optional<std::uint32_t> mean = MeanPixel(lines, columns, pixel_at))
            row[x] = *mean;
        }
      });
}

// The distinct entries of `shares`, ascending.
std::vector<std::int64_t> DistinctOf(const std::vector<std::vector<std::int64_t>>& shares) {
  std::vector<std::int64_t> kept;
  for (const std::vector<std::int64_t>& share : shares)
    kept.insert(kept.end(), share.begin(), share.end());
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  return kept;
}

void DrawShrunk(Canvas& canvas, const Placement& placement, const DibFormat& format,
                const unsigned char* data, std::size_t size) {
  const SourceShares shares = MapShares(canvas, placement, format);
  if (IsEmptyRect(shares.bounds)) return;
  if (format.compression == BI_RGB || format.compression == BI_BITFIELDS) {
    const auto bytes = static_cast<std::int64_t>(size);
    DrawAveraged(canvas, shares, [&](std::int64_t line, std::int64_t column) {
      const std::int64_t offset = (line - placement.first_scan) * format.stride;
      const std::int64_t row_bytes = std::min(format.stride, bytes - offset);
      return row_bytes > 0 ? FetchPixel(format, data + offset, row_bytes, column) : std::nullopt;
    });
    return;
  }
  const std::vector<std::int64_t> lines = DistinctOf(shares.lines);
  const std::vector<std::int64_t> columns = DistinctOf(shares.columns);
  const RunLengthImage image(format, data, size, lines, columns);
  const auto slot = [](const std::vector<std::int64_t>& kept, std::int64_t value) {
    return static_cast<std::size_t>(std::lower_bound(kept.begin(), kept.end(), value) -
                                    kept.begin());
  };
  DrawAveraged(canvas, shares, [&](std::int64_t line, std::int64_t column) {
    return image.at(slot(lines, line), slot(columns, column));
  });
}

// Uncompressed bits: scan line `first_scan` starts the data, each line `stride` bytes.
void DrawUncompressed(Canvas& canvas, const SourceGrid& grid, const DibFormat& format,
                      const unsigned char* data, std::int64_t size, std::int64_t first_scan) {
  const RECT& bounds = grid.bounds;
  const std::vector<std::int64_t>& columns = grid.columns;
  canvas.for_each_span(
      bounds.left, bounds.top, bounds.right, bounds.bottom,
      [&](std::uint32_t* row, int x0, int x1, int y) {
        const std::int64_t line = grid.lines[static_cast<std::size_t>(y - bounds.top)];
        if (line == kNone) return;
        const std::int64_t offset = (line - first_scan) * format.stride;
        const std::int64_t row_bytes = std::min(format.stride, size - offset);
        if (row_bytes <= 0) return;
        // The columns inside the bitmap form one run; a whole row takes the fast path.
        int first = x0, last = x1;
        while (first < last && columns[static_cast<std::size_t>(first - bounds.left)] == kNone)
          ++first;
        while (last > first && columns[static_cast<std::size_t>(last - 1 - bounds.left)] == kNone)
          --last;
        if (row_bytes == format.stride && grid.consecutive_columns && format.bit_count == 24 &&
            first < last) {
          FetchBgrRun(data + offset, columns[static_cast<std::size_t>(first - bounds.left)],
                      row + first, last - first);
          return;
        }
        if (row_bytes == format.stride) {
          FetchPixels(format, data + offset, columns.data() + (first - bounds.left), row + first,
                      last - first);
          return;
        }
        for (int x = first; x < last; ++x) {
          const std::int64_t column = columns[static_cast<std::size_t>(x - bounds.left)];
          if (column == kNone) continue;
          if (const auto pixel = FetchPixel(format, data + offset, row_bytes, column)) {
            row[x] = *pixel;
          }
        }
      });
}

// Run-length data holds the whole bitmap from its bottom row; only what shows is decoded.
void DrawRunLength(Canvas& canvas, const SourceGrid& grid, const DibFormat& format,
                   const unsigned char* data, std::size_t size) {
  const RECT& bounds = grid.bounds;
  std::vector<std::int64_t> line_slots;
  std::vector<std::int64_t> column_slots;
  std::vector<std::int64_t> kept_lines = Distinct(grid.lines, line_slots);
  std::vector<std::int64_t> kept_columns = Distinct(grid.columns, column_slots);
  const RunLengthImage image(format, data, size, std::move(kept_lines), std::move(kept_columns));
  canvas.for_each_span(
      bounds.left, bounds.top, bounds.right, bounds.bottom,
      [&](std::uint32_t* row, int x0, int x1, int y) {
        const std::int64_t line_slot = line_slots[static_cast<std::size_t>(y - bounds.top)];
        if (line_slot == kNone) return;
        for (int x = x0; x < x1; ++x) {
          const std::int64_t column_slot = column_slots[static_cast<std::size_t>(x - bounds.left)];
          if (column_slot == kNone) continue;
          if (const auto pixel = image.at(static_cast<std::size_t>(line_slot),
                                          static_cast<std::size_t>(column_slot))) {
            row[x] = *pixel;
          }
        }
      });
}

bool DrawDib(HDC dc, const Placement& placement, const void* bits, const BITMAPINFO* info,
             UINT colour_use) {
  DeviceContextState* state = FindDeviceContext(dc);
  if (state == nullptr || bits == nullptr || colour_use != DIB_RGB_COLORS) return false;
  const std::optional<DibFormat> format = ReadDibFormat(info);
  const std::optional<std::size_t> bits_size = BytesToBlockEnd(bits);
  if (!format || !bits_size) return false;

  Canvas canvas(state->target);
  const auto* data = static_cast<const unsigned char*>(bits);
  if (placement.x.shrinks() || placement.y.shrinks()) {
    DrawShrunk(canvas, placement, *format, data, *bits_size);
    return true;
  }
  const SourceGrid grid = MapSource(canvas, placement, *format);
  if (IsEmptyRect(grid.bounds)) return true;
  if (format->compression == BI_RGB || format->compression == BI_BITFIELDS) {
    DrawUncompressed(canvas, grid, *format, data, static_cast<std::int64_t>(*bits_size),
                     placement.first_scan);
  } else {
    DrawRunLength(canvas, grid, *format, data, *bits_size);
  }
  return true;
}

// The scan lines of [first, first + count) that the bitmap has.
INT LinesInBitmap(const BITMAPINFO* info, std::int64_t first, std::int64_t count) {
  const std::optional<DibFormat> format = ReadDibFormat(info);
  if (!format) return 0;
  const std::int64_t begin = std::max<std::int64_t>(first, 0);
  const std::int64_t end = std::min(first + count, format->height);
  return static_cast<INT>(std::clamp<std::int64_t>(end - begin, 0, 32767));
}

}  // namespace

INT StretchDIBits(HDC dc, INT dest_x, INT dest_y, INT dest_width, INT dest_height, INT src_x,
                  INT src_y, INT src_width, INT src_height, const void* bits,
                  const BITMAPINFO* info, UINT colour_use, DWORD rop) {
  Placement placement;
  if (rop != SRCCOPY || !MakeAxis(dest_x, dest_width, src_x, src_width, placement.x) ||
      !MakeAxis(dest_y, dest_height, src_y, src_height, placement.y)) {
    return 0;
  }
  placement.first_scan = 0;
  placement.scan_count = INT64_MAX / 2;
  if (!DrawDib(dc, placement, bits, info, colour_use)) return 0;
  return LinesInBitmap(info, placement.y.source_start, placement.y.source_extent);
}

INT SetDIBitsToDevice(HDC dc, INT dest_x, INT dest_y, INT width, INT height, INT src_x, INT src_y,
                      UINT start_scan, UINT scan_lines, const void* bits, const BITMAPINFO* info,
                      UINT colour_use) {
  Placement placement;
  if (width <= 0 || height <= 0 || scan_lines == 0 ||
      !MakeAxis(dest_x, width, src_x, width, placement.x) ||
      !MakeAxis(dest_y, height, src_y, height, placement.y)) {
    return 0;
  }
  placement.first_scan = start_scan;
  placement.scan_count = scan_lines;
  if (!DrawDib(dc, placement, bits, info, colour_use)) return 0;
  return LinesInBitmap(info, start_scan, scan_lines);
}
