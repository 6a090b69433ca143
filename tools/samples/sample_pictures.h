// The bundled sample pictures: drawn by code, so they belong to the project.
#pragma once

#include <span>

#include "tools/samples/bmp_writer.h"

struct SamplePicture {
  const char* name;   // file name without ".bmp"; at most 8 characters
  const char* title;  // a title for the picture catalogue
  BmpPicture (*draw)();
};

// Every sample, in catalogue order: 8-bit fractal (40-byte header), 24-bit colour wheel
// (40-byte header), 4-bit gradient with lettering (12-byte header), 1-bit pattern (12-byte
// header).
std::span<const SamplePicture> SamplePictures();
