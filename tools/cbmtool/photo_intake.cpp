#include "tools/cbmtool/photo_intake.h"

// The platform's header before libvips': GLib defines TRUE and FALSE as macros, which would
// break the platform's own constants of those names.
#include "platform/machine_files.h"

#include <vips/vips.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

std::string Megapixels(std::uint64_t pixels) {
  return std::to_string((pixels + 500'000) / 1'000'000) + " megapixels";
}

std::string Size(const VipsImage* image) {
  return std::to_string(image->Xsize) + "x" + std::to_string(image->Ysize);
}

}  // namespace

int OpenPhoto(const std::string& path, std::string& error) {
  const int fd = OpenRegularFile(path, FileAccess::Read);
  if (fd < 0)
    error = errno == EINVAL || errno == EISDIR ? "not a regular file" : std::strerror(errno);
  return fd;
}

std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool PhotoWithinBounds(const std::string& path, std::string& error) {
  // Opening reads the header only; the pixels are decoded when asked for.
  VipsImage* image =
      vips_image_new_from_file(path.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
  if (image == nullptr) {
    vips_error_clear();
    return true;  // what libvips cannot open, the conversion names
  }
  const auto pixels =
      static_cast<std::uint64_t>(image->Xsize) * static_cast<std::uint64_t>(image->Ysize);
  // Each sample counted at 16 bits at least: a JPEG decoder keeps its coefficients so.
  const std::uint64_t whole_bytes = pixels * static_cast<std::uint64_t>(image->Bands) *
                                    std::max<std::uint64_t>(2, vips_format_sizeof(image->BandFmt));
  int interlaced = 0;
  const bool whole = vips_image_get_typeof(image, "interlaced") != 0 &&
                     vips_image_get_int(image, "interlaced", &interlaced) == 0 && interlaced != 0;
  bool within = true;
  if (pixels > kLargestPhotoPixels) {
    error = Size(image) + " pixels: more than the " + Megapixels(kLargestPhotoPixels) +
            " this tool converts";
    within = false;
  } else if (whole && whole_bytes > kLargestWholeDecodeBytes) {
    error = Size(image) + " pixels, " +
            "progressive or interlaced: decoding it whole would take more than the " +
            std::to_string(kLargestWholeDecodeBytes >> 20) + " MiB this tool gives a photo";
    within = false;
  }
  g_object_unref(image);
  return within;
}
