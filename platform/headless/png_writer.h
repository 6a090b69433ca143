// Writing 0x00RRGGBB pixels as a PNG file.
#pragma once

#include <cstdint>
#include <string>

// Writes width x height pixels (rows `stride` pixels apart, top row first) to `path` as an 8-bit
// RGB PNG. The file is written beside its final name and renamed into place, so a failure
// leaves nothing half-written. False, with "PATH: reason" in `error`, when it cannot be written.
bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height,
              int stride, std::string& error);
