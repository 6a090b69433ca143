/*
 * Packs the pixels into RGB bytes in memory, has libpng encode them into a ".part" file, and
 * renames that into place only after encoding, flushing and closing have all succeeded. A libpng
 * error leaves its text in PngFailure and jumps back into Encode, whose false result makes
 * WritePng delete the partial file and report the reason.
 */
#include "platform/headless/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct PngFailure {
  std::string reason;
};

// libpng requires that an error handler does not return, so the message is stored first and the
// jump ends the call.
void OnPngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  failure->reason = message ? message : "PNG encoder error";
  png_longjmp(png, 1);
}

// Warnings do not stop the encoding; passing this handler keeps libpng from printing them to
// stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// Kept apart from WritePng so that nothing with a destructor lives across the encoder's longjmp.
bool Encode(std::FILE* file, const std::vector<png_bytep>& rows, int width, int height,
            PngFailure& failure) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
  if (!png) {
    failure.reason = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    failure.reason = "out of memory";
    return false;
  }
  // Reached a second time, with a nonzero value, when a later libpng call fails. Neither png nor
  // info is modified between setjmp and such a failure, so both are still valid to destroy here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height,
              int stride, std::string& error) {
  std::vector<png_byte> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    png_bytep row = rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    rows[static_cast<std::size_t>(y)] = row;
    // The stride counts pixels, not bytes; only the first `width` pixels of each row are read.
    const std::uint32_t* source = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = source[x];
      // The casts keep the low 8 bits: 0x00123456 becomes the bytes 0x12, 0x34, 0x56.
      row[3 * x] = static_cast<png_byte>(p >> 16);
      row[3 * x + 1] = static_cast<png_byte>(p >> 8);
      row[3 * x + 2] = static_cast<png_byte>(p);
    }
  }
  std::string temporary = path + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  PngFailure failure;
  bool encoded = Encode(file, rows, width, height, failure);
  // Buffered data may reach the disk only now, so a full disk can show up here although Encode
  // succeeded.
  bool flushed = std::fflush(file) == 0;
  // Saved at once because fclose and remove may overwrite errno.
  int saved_errno = errno;
  bool closed = std::fclose(file) == 0;
  if (!encoded || !flushed || !closed) {
    std::remove(temporary.c_str());
    error = path + ": " + (encoded ? std::strerror(saved_errno) : failure.reason);
    return false;
  }
  // Both names are in the same directory, so the rename replaces an existing file in one step.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = path + ": " + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
