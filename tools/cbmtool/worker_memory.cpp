#include "tools/cbmtool/worker_memory.h"

#include <sys/resource.h>

#include "tools/cbmtool/photo_intake.h"

namespace {

// AddressSanitizer maps terabytes of shadow memory, which a data limit counts as the process's
// own: a sanitized build leaves its workers unbounded.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitized = false;
#endif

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
  if (kAddressSanitized) return true;
  rlimit limit{};
  if (getrlimit(RLIMIT_DATA, &limit) != 0) return false;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < bytes) bytes = limit.rlim_max;
  limit.rlim_cur = bytes;
  return setrlimit(RLIMIT_DATA, &limit) == 0;
}
