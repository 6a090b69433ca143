// A photo turned into the picture the show holds: decoded by libvips (shrunk while it loads,
// turned upright by its EXIF orientation, colour-managed to sRGB, alpha flattened onto black),
// scaled down to fit the picture size keeping its shape, optionally padded with black to the
// shape of that size, as a BMP file.
#pragma once

#include <optional>
#include <string>

#include "tools/cbmtool/bmp_encoding.h"

// The largest width or height of a picture: the bitmap's are 16-bit values the saver reads as
// signed.
inline constexpr int kLargestPictureSide = 32767;

struct PictureFormat {
  int width = 0;  // the box every photo is fitted into
  int height = 0;
  bool pad = false;      // pad with black to the box's shape
  bool palette = false;  // 8-bit with a palette of its own instead of 24-bit
};

// What the photo says about itself.
struct PhotoFacts {
  std::string date_taken;   // "YYYY-MM-DD HH:MM:SS", empty when the photo gives none
  std::string description;  // its description or title as stored (UTF-8 as a rule), or empty
};

// Starts libvips for this process, with its loaders for trusted formats only (JPEG, PNG, WebP,
// TIFF, GIF, HEIC, AVIF among them; not PDF, SVG or ImageMagick's), computing on this thread
// only: the callers run one
// conversion per process, so the number of processes is the number of cores used, and the
// result does not depend on how libvips splits its work.
// False when libvips cannot start.
bool StartPhotoLibrary(const char* program);

// The photo at `path` as a BMP file of `format`, with its facts; none with `error` saying why
// when it is no photo libvips can load or the conversion fails.
std::optional<std::string> ConvertPhoto(const std::string& path, const PictureFormat& format,
                                        PhotoFacts& facts, std::string& error);

// The EXIF text libvips gives for a string field ("VALUE (VALUE, ASCII, 20 components, 20
// bytes)"), reduced to VALUE.
std::string ExifFieldValue(const std::string& field);
