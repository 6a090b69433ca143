// The demo pictures: a few drawn images covering 1, 4, 8 and 24 bits per pixel and both kinds
// of bitmap header, so that the saver's loader and renderer meet each layout.
#pragma once

#include <string>
#include <vector>

#include "tools/samples/bmp_writer.h"

struct SamplePicture {
  std::string name;   // file name without ".bmp"; also the picture's catalogue name
  std::string title;  // a title for the catalogue
  BmpHeader header;
  SampleImage image;
};

// All sample pictures, always in this order and always with the same bytes:
//   rings     1 bit,   core header,  concentric rings in two colours
//   gradient  4 bits,  info header,  a 16-colour gradient with lines of text-like shapes
//   fractal   8 bits,  info header,  the Mandelbrot set in a 256-colour palette
//   wheel     24 bits, core header,  a colour wheel of hue and saturation
std::vector<SamplePicture> DrawSamplePictures();
