#include "tools/cbmtool/worker_memory.h"

#include <sys/resource.h>

#include "tools/cbmtool/photo_intake.h"

namespace {

constexpr std::uint64_t kLibraryBytes = std::uint64_t{512} << 20;
// Bytes per pixel of the picture: 4 (RGBA at most) in each of 8 copies at most.
constexpr std::uint64_t kPictureBytesPerPixel = 4 * 8;

}  // namespace

std::uint64_t WorkerMemoryBound(const PictureFormat& format) {
  const auto pixels =
      static_cast<std::uint64_t>(format.width) * static_cast<std::uint64_t>(format.height);
  return kLargestWholeDecodeBytes + kLibraryBytes + pixels * kPictureBytesPerPixel;
}

bool BoundWorkerMemory(std::uint64_t bytes) {
  rlimit limit{};
  if (getrlimit(RLIMIT_DATA, &limit) != 0) return false;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < bytes) bytes = limit.rlim_max;
  limit.rlim_cur = bytes;
  return setrlimit(RLIMIT_DATA, &limit) == 0;
}
