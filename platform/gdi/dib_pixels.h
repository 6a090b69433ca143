// The pixels of a device-independent bitmap's rows, as the drawing calls read them: uncompressed
// rows fetched in place, run-length encoded ones decoded into the pixels that will be shown.
// Neither reads a byte past `size` of the bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/dib_format.h"

// The screen pixel of uncompressed pixel `column` of a row whose bytes are `row`, of which
// `row_bytes` may be read; none when the pixel's bytes lie beyond them. Colour indices without
// a table entry are black.
std::optional<std::uint32_t> FetchPixel(const DibFormat& format, const unsigned char* row,
                                        std::int64_t row_bytes, std::int64_t column);

// The fast path of FetchPixel for a whole readable row: out[i] = pixel columns[i], for `count`
// columns that must all lie inside the row.
void FetchPixels(const DibFormat& format, const unsigned char* row, const std::int64_t* columns,
                 std::uint32_t* out, int count);

// FetchPixels for a 24-bit row and the columns first_column .. first_column + count - 1, all
// inside the row: a picture drawn at its own size.
void FetchBgrRun(const unsigned char* row, std::int64_t first_column, std::uint32_t* out,
                 int count);

// A run-length bitmap decoded at chosen rows and columns only: `rows` and `columns` list the
// bitmap rows (counted from the bottom, as the runs go) and columns to keep, each ascending and
// without repeats. Pixels the runs never reach (skipped by a delta or an end of line, or left
// when the data ends) stay unset.
class RunLengthImage {
 public:
  RunLengthImage(const DibFormat& format, const unsigned char* bits, std::size_t size,
                 std::vector<std::int64_t> rows, std::vector<std::int64_t> columns);
  // The pixel at the `row_slot`-th kept row and `column_slot`-th kept column; none if unset.
  std::optional<std::uint32_t> at(std::size_t row_slot, std::size_t column_slot) const;

 private:
  // Sets pixels x .. x + count - 1 of bitmap row `row`; index_of(k) is the colour index of the
  // run's k-th pixel.
  template <typename IndexOf>
  void put_run(std::int64_t row, std::int64_t x, std::int64_t count, IndexOf index_of);
  const DibFormat& format_;
  std::vector<std::int64_t> rows_;
  std::vector<std::int64_t> columns_;
  std::vector<std::uint32_t> pixels_;  // rows_.size() x columns_.size(); kUnset where unset
};
