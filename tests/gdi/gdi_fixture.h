// A device context over an in-memory frame, and bitmaps in global memory blocks, for the
// drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/types.h"

class GdiFrameTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 40;
  static constexpr int kHeight = 30;
  static constexpr std::uint32_t kBackground = 0x123456;  // no colour the tests draw

  void SetUp() override;
  void TearDown() override;
  // Fills the frame with kBackground again.
  void ClearFrame() { pixels_.assign(pixels_.size(), kBackground); }
  // Replaces the device context by one with this origin and visible region.
  void Retarget(POINT origin, std::vector<RECT> visible);

  std::uint32_t Pixel(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y * kWidth + x)];
  }
  // Screen pixels that are not kBackground.
  int ChangedPixels() const;

  std::vector<std::uint32_t> pixels_;
  Surface surface_{};
  HDC dc_ = 0;
};

// Bytes copied into a global memory block of exactly their size, freed at the end.
class GlobalBytes {
 public:
  explicit GlobalBytes(const std::vector<std::uint8_t>& bytes);
  ~GlobalBytes();
  GlobalBytes(const GlobalBytes&) = delete;
  GlobalBytes& operator=(const GlobalBytes&) = delete;
  std::uint8_t* data() const { return data_; }
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(data_); }

 private:
  HGLOBAL block_ = 0;
  std::uint8_t* data_ = nullptr;
};

// Little-endian byte building.
void Append16(std::vector<std::uint8_t>& out, std::uint32_t value);
void Append32(std::vector<std::uint8_t>& out, std::uint32_t value);
void AppendBytes(std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> bytes);

// A BITMAPINFOHEADER of `size` bytes (16 to 40; fields beyond the size are left out).
std::vector<std::uint8_t> InfoHeader(std::int32_t width, std::int32_t height, std::uint16_t bits,
                                     std::uint32_t compression = BI_RGB,
                                     std::uint32_t colours_used = 0, std::uint32_t size = 40);
std::vector<std::uint8_t> CoreHeader(std::uint16_t width, std::uint16_t height, std::uint16_t bits);
// An 8-bit bitmap (40-byte header, 256 colours of IndexColour) of `width` x `height` whose
// pixel at column x of row y (counted from the top) has index index_of(x, y); rows stored
// bottom-up unless `top_down`. `bits_offset` receives where the rows start.
std::vector<std::uint8_t> IndexedDib(int width, int height, int (*index_of)(int x, int y),
                                     std::size_t& bits_offset, bool top_down = false);
// The colour of index i in IndexedDib's table: distinct for every index, never kBackground.
inline std::uint32_t IndexColour(int i) {
  return (static_cast<std::uint32_t>(i) << 16) | 0x8000u | static_cast<std::uint32_t>(255 - i);
}

// Appends colour-table entries for 0x00RRGGBB colours: RGBQUADs, or RGBTRIPLEs when `core`.
void AppendTable(std::vector<std::uint8_t>& out, std::initializer_list<std::uint32_t> colours,
                 bool core = false);
