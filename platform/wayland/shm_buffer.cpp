/*
 * Makes one pixel buffer that this process writes and the compositor reads, both mapping the same
 * anonymous memory file. Create builds the file, the mapping and the wl_buffer in that order, and
 * on failure the destructor undoes only what was reached. The busy flag is set by the drawing code
 * and cleared by Released, which runs when the compositor's release event is dispatched.
 */
#include "platform/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

std::unique_ptr<ShmBuffer> ShmBuffer::Create(wl_shm* shm, int width, int height,
                                             std::string& error) {
  std::unique_ptr<ShmBuffer> made(new ShmBuffer());
  // Four bytes a pixel with no row padding: 1920 x 1080 gives a stride of 7680 and 8294400 bytes.
  const int stride = width * 4;
  made->size_bytes_ = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  made->width_ = width;
  made->height_ = height;
  const int fd = memfd_create("kovashow-frame", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(made->size_bytes_)) != 0) {
    // The message is built before close, which could change errno.
    error = std::string("no shared memory for a frame: ") + std::strerror(errno);
    if (fd >= 0) close(fd);
    return nullptr;
  }
  void* mapped = mmap(nullptr, made->size_bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (mapped == MAP_FAILED) {
    error = std::string("cannot map a frame: ") + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  made->pixels_ = static_cast<std::uint32_t*>(mapped);  // zero-filled: black
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(made->size_bytes_));
  made->buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive, and libwayland sent its own duplicate of the
  // descriptor, so neither the pool nor `fd` is needed after this.
  wl_shm_pool_destroy(pool);
  close(fd);
  static const wl_buffer_listener listener = {.release = &ShmBuffer::Released};
  // The listener holds the object's heap address, which stays the same when the unique_ptr is
  // moved to its owner.
  wl_buffer_add_listener(made->buffer_, &listener, made.get());
  return made;
}

void ShmBuffer::Released(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy_ = false; }

ShmBuffer::~ShmBuffer() {
  // The proxy goes first, so no release event can reach a destroyed object.
  if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
  if (pixels_ != nullptr) munmap(pixels_, size_bytes_);
}
