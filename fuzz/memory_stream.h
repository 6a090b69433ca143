// Byte buffers as C streams, so that the fuzz targets drive the codec's stream operations
// exactly as files do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// A stream that reads the given bytes (an empty stream when size is 0). Null on failure.
inline std::FILE* OpenBytesForReading(const std::uint8_t* data, std::size_t size) {
  // fmemopen refuses an empty buffer; an empty file reads the same.
  if (size == 0) return std::fopen("/dev/null", "rb");
  return fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
}
