#include "slideshow/first_picture_refresh.h"

#include <sys/resource.h>
#include <unistd.h>

#include <future>
#include <string>
#include <utility>

#include "codec/picture_cache.h"
#include "platform/machine_files.h"
#include "slideshow/picture_catalogue.h"

namespace {

// Its destructor, at the module's end, waits for the refresh still running.
std::future<void> refresh;

// Runs `step` on a thread of the lowest priority once any earlier refresh is done; the caller
// does not wait.
template <typename Step>
void RunAsRefresh(Step step) {
  refresh = std::async(std::launch::async,
                       [earlier = std::move(refresh), step = std::move(step)]() mutable {
                         // Only this thread: whatever else wants the processor comes first.
                         setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
                         if (earlier.valid()) earlier.get();
                         step();
                       });
}

}  // namespace

void FinishFirstPictureCacheRefresh() {
  if (refresh.valid()) refresh.get();
}

void KeepFirstPictureUnpack(std::unique_ptr<PreparedUnpack> unpack) {
  const std::string cache = PictureCacheDirectory();
  if (!unpack || !unpack->Usable() || unpack->FromCache() || cache.empty()) return;
  RunAsRefresh([unpack = std::move(unpack), cache] {
    KeepInPictureCache(cache, unpack->PicturePath(), *unpack);
  });
}

void RefreshFirstPictureCache() {
  const std::string picture_path = FirstPicturePath();
  const std::string cache = PictureCacheDirectory();
  if (picture_path.empty() || cache.empty()) return;
  // The path is mapped here: the mapping reads the platform's settings, which belong to this
  // thread.
  RunAsRefresh([picture_path, machine_path = MapSystemPath(picture_path.c_str()), cache] {
    RefreshPictureCache(cache, picture_path, machine_path);
  });
}
