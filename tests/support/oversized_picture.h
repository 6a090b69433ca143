// A picture file of 2.6 MB that unpacks to 257 MiB, more than the saver loads: a bitmap header
// saying 300 MB, then zeros. Kept gzipped beside this header (3.9 KB), as packing it takes
// seconds, and a minute in a sanitized build. Made with
//   "BM", 300 << 20 as 32 bits little-endian, zeros up to 257 MiB; cbmtool pack; gzip -9 -n.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// Writes that picture file at `path`; the tests run with KOVASHOW_SOURCE_DIR set.
inline void WriteOversizedPicture(const std::filesystem::path& path) {
  const char* source = std::getenv("KOVASHOW_SOURCE_DIR");
  if (source == nullptr) throw std::runtime_error("KOVASHOW_SOURCE_DIR is not set");
  const std::string command = "gzip -dc '" + std::string(source) +
                              "/tests/support/oversized-picture.cbm.gz' >'" + path.string() + "'";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot write " + path.string());
}
