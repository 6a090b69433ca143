// The texts a PNG file keeps (its tEXt, zTXt and iTXt chunks), wherever they stand: before the
// image data or after it, where libvips does not look.
#pragma once

#include <string>

// The text of the first chunk of the PNG file at `path` with the keyword `keyword`: as stored
// (tEXt, zTXt: 8-bit Latin-1 as a rule; iTXt: UTF-8), decompressed where it is compressed.
// Empty when the file is no PNG, holds no such text, or the text is damaged.
std::string PngText(const std::string& path, const std::string& keyword);
