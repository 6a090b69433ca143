// How the photo worker takes a photo in before it decodes it: opened as the saver opens files
// (never blocking, regular files only: a photo that turned into a FIFO must not hang the
// import), and its size read from the header alone, so that a small file declaring a huge image
// is refused before a decoder allocates for it.
#pragma once

#include <cstdint>
#include <string>

// Photos of more pixels are refused: a camera's largest makes about 200 megapixels.
inline constexpr std::uint64_t kLargestPhotoPixels = 250'000'000;
// What a decoder that holds the whole image at once (a progressive JPEG's coefficients, an
// interlaced PNG's rows) may take for it; a photo that would need more is refused.
inline constexpr std::uint64_t kLargestWholeDecodeBytes = std::uint64_t{1} << 30;

// The photo at `path`, open; -1 with `error` saying why when it cannot be opened or is no
// regular file.
int OpenPhoto(const std::string& path, std::string& error);

// The path under which libvips reads the photo open as `fd`: the same file, whatever happens to
// its name meanwhile.
std::string DescriptorPath(int fd);

// Whether the photo at `path` (a DescriptorPath) is within both bounds, by its header; false
// with `error` naming its size and the bound when not, or why the header cannot be read.
bool PhotoWithinBounds(const std::string& path, std::string& error);
