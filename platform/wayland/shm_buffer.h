// A wl_buffer in shared memory of 32-bit pixels 0x00RRGGBB (XRGB8888, the frame's own form),
// which the compositor reads while it holds it: `busy` from attach until its release.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct wl_buffer;
struct wl_shm;

class ShmBuffer {
 public:
  // A black buffer of width x height pixels. Null, with the reason in `error`, when the memory
  // cannot be had.
  static std::unique_ptr<ShmBuffer> Create(wl_shm* shm, int width, int height, std::string& error);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  wl_buffer* buffer() const { return buffer_; }
  std::uint32_t* pixels() const { return pixels_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool busy() const { return busy_; }
  void mark_busy() { busy_ = true; }

 private:
  ShmBuffer() = default;
  static void Released(void* data, wl_buffer* buffer);

  wl_buffer* buffer_ = nullptr;
  std::uint32_t* pixels_ = nullptr;
  std::size_t size_bytes_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool busy_ = false;
};
