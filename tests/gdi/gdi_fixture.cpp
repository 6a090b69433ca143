/*
 * Sets up the in-memory frame the drawing tests paint on and builds the raw bitmap bytes they pass
 * in. SetUp fills the pixel vector, points a Surface at it and opens a device context through
 * Retarget, which a test can call again to change origin and visible region over the same pixels.
 * The header, table and bitmap builders append little-endian fields to a byte vector in storage
 * order, and GlobalBytes puts such a vector into a locked global memory block for as long as it
 * lives.
 */
#include "tests/gdi/gdi_fixture.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel.h"
#include "platform/screen/screen.h"

void GdiFrameTest::SetUp() {
  pixels_.assign(static_cast<std::size_t>(kWidth * kHeight), kBackground);
  // The surface keeps a raw pointer into pixels_, so the vector must not be resized afterwards;
  // refilling it at the same size keeps the pointer valid.
  surface_ = Surface{pixels_.data(), kWidth, kHeight, kWidth};
  Retarget(POINT{0, 0}, {RECT{0, 0, kWidth, kHeight}});
  // The dirty area is shared by the whole test program, so whatever an earlier test left is
  // dropped here.
  TakeScreenDirty();
}

void GdiFrameTest::TearDown() { DestroyDeviceContext(dc_); }

void GdiFrameTest::Retarget(POINT origin, std::vector<RECT> visible) {
  // dc_ is 0 on the first call, from SetUp; later calls release the old context so that TearDown
  // has just one to destroy.
  if (dc_ != 0) DestroyDeviceContext(dc_);
  DrawTarget target;
  target.surface = &surface_;
  target.origin = origin;
  target.visible = std::move(visible);
  dc_ = CreateDeviceContext(target);
  ASSERT_NE(dc_, 0);
}

int GdiFrameTest::ChangedPixels() const {
  return static_cast<int>(std::count_if(pixels_.begin(), pixels_.end(),
                                        [](std::uint32_t p) { return p != kBackground; }));
}

GlobalBytes::GlobalBytes(const std::vector<std::uint8_t>& bytes) {
  block_ = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
  data_ = static_cast<std::uint8_t*>(GlobalLock(block_));
  if (data_ != nullptr && !bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
}

GlobalBytes::~GlobalBytes() {
  GlobalUnlock(block_);
  GlobalFree(block_);
}

void Append16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Append32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Append16(out, value & 0xFFFFu);
  Append16(out, value >> 16);
}

void AppendBytes(std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> InfoHeader(std::int32_t width, std::int32_t height, std::uint16_t bits,
                                     std::uint32_t compression, std::uint32_t colours_used,
                                     std::uint32_t size) {
  std::vector<std::uint8_t> out;
  Append32(out, size);
  Append32(out, static_cast<std::uint32_t>(width));
  // A negative height survives the cast as two's complement: -2 is stored as FE FF FF FF, which
  // marks a top-down bitmap.
  Append32(out, static_cast<std::uint32_t>(height));
  Append16(out, 1);
  Append16(out, bits);
  Append32(out, compression);
  Append32(out, 0);  // image size
  Append32(out, 0);
  Append32(out, 0);
  Append32(out, colours_used);
  Append32(out, 0);
  // All 40 bytes are built first and then cut, so a size of 16 ends right after the bit count.
  out.resize(size);
  return out;
}

std::vector<std::uint8_t> CoreHeader(std::uint16_t width, std::uint16_t height,
                                     std::uint16_t bits) {
  std::vector<std::uint8_t> out;
  Append32(out, 12);
  Append16(out, width);
  Append16(out, height);
  Append16(out, 1);
  Append16(out, bits);
  return out;
}

void AppendTable(std::vector<std::uint8_t>& out, std::initializer_list<std::uint32_t> colours,
                 bool core) {
  for (std::uint32_t c : colours) {
    // The low byte of 0x00RRGGBB is blue, so the bytes go out as blue, green, red.
    AppendBytes(out, {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                      static_cast<std::uint8_t>(c >> 16)});
    if (!core) out.push_back(0);
  }
}

std::vector<std::uint8_t> IndexedDib(int width, int height, int (*index_of)(int x, int y),
                                     std::size_t& bits_offset, bool top_down) {
  std::vector<std::uint8_t> out = InfoHeader(width, top_down ? -height : height, 8);
  for (int i = 0; i < 256; ++i) AppendTable(out, {IndexColour(i)});
  bits_offset = out.size();
  // Rows are padded to a multiple of four bytes: a width of 5 gives 8 / 4 * 4 = 8, with three zero
  // bytes at the end.
  const int stride = (width + 3) / 4 * 4;
  for (int r = 0; r < height; ++r) {
    // Bottom-up storage starts with the lowest row: with a height of 3, r = 0 writes row 2.
    const int y = top_down ? r : height - 1 - r;
    for (int x = 0; x < stride; ++x) {
      out.push_back(x < width ? static_cast<std::uint8_t>(index_of(x, y)) : 0);
    }
  }
  return out;
}
