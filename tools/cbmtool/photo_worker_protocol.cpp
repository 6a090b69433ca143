#include "tools/cbmtool/photo_worker_protocol.h"

#include <unistd.h>

#include <cerrno>

namespace {

// Moves exactly `size` bytes with `transfer` (read or write), going on after signals and short
// transfers.
template <typename Byte, typename Transfer>
bool TransferFully(int fd, Byte* bytes, std::size_t size, Transfer transfer) {
  while (size > 0) {
    const ssize_t done = transfer(fd, bytes, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

}  // namespace

bool ReadFully(int fd, void* data, std::size_t size) {
  return TransferFully(fd, static_cast<char*>(data), size, read);
}

bool WriteFully(int fd, const void* data, std::size_t size) {
  return TransferFully(fd, static_cast<const char*>(data), size, write);
}
