// BMP files made in the tests: a file header, a core or info header of any size, a colour
// table and pixel rows, with every field that the loader looks at settable.
#pragma once

#include <cstdint>
#include <string>

struct BmpLayout {
  std::uint32_t header_size = 40;  // 12: core header; else info-like, cut or padded to size
  std::uint32_t width = 4;
  std::uint32_t height = 2;
  std::uint16_t bit_count = 8;
  std::uint32_t compression = 0;
  std::uint32_t colours_used = 0;  // biClrUsed, written when the header holds it
  std::uint32_t table_entries = 256;
  std::uint32_t row_bytes = 4;     // per row, padding included
  std::uint8_t pixel_seed = 1;     // pixel byte i is seed + i
  std::int64_t bf_size_delta = 0;  // added to the true file size in bfSize
};

inline void PutLittleEndian(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

// The whole file.
inline std::string MakeBmp(const BmpLayout& layout) {
  const bool core = layout.header_size == 12;
  std::string dib(layout.header_size, '\0');
  // Fields that lie beyond a short header are left out.
  const auto put = [&dib](std::size_t at, std::uint64_t value, int bytes) {
    if (at + static_cast<std::size_t>(bytes) <= dib.size()) PutLittleEndian(dib, at, value, bytes);
  };
  put(0, layout.header_size, 4);
  if (core) {
    put(4, layout.width, 2);
    put(6, layout.height, 2);
    put(8, 1, 2);
    put(10, layout.bit_count, 2);
  } else {
    put(4, layout.width, 4);
    put(8, layout.height, 4);
    put(12, 1, 2);
    put(14, layout.bit_count, 2);
    put(16, layout.compression, 4);
    put(32, layout.colours_used, 4);
  }
  const std::size_t entry = core ? 3 : 4;
  for (std::uint32_t i = 0; i < layout.table_entries; ++i) {
    for (std::size_t b = 0; b < entry; ++b) dib.push_back(static_cast<char>(i + b));
  }
  const std::size_t pixels = static_cast<std::size_t>(layout.row_bytes) * layout.height;
  for (std::size_t i = 0; i < pixels; ++i) dib.push_back(static_cast<char>(layout.pixel_seed + i));

  std::string file(14, '\0');
  file[0] = 'B';
  file[1] = 'M';
  PutLittleEndian(file, 2,
                  static_cast<std::uint64_t>(static_cast<std::int64_t>(14 + dib.size()) +
                                             layout.bf_size_delta),
                  4);
  PutLittleEndian(file, 10, 0x12345, 4);  // bfOffBits: never looked at
  return file + dib;
}
