#include "slideshow/first_picture_refresh.h"

#include <sys/resource.h>
#include <unistd.h>

#include <future>
#include <string>

#include "codec/picture_cache.h"
#include "platform/kernel/path_mapping.h"
#include "slideshow/picture_catalogue.h"

namespace {

// Its destructor, at the module's end, waits for the refresh still running.
std::future<void> refresh;

}  // namespace

void FinishFirstPictureCacheRefresh() {
  if (refresh.valid()) refresh.get();
}

void RefreshFirstPictureCache() {
  FinishFirstPictureCacheRefresh();
  const std::string picture_path = FirstPicturePath();
  const std::string cache = PictureCacheDirectory();
  if (picture_path.empty() || cache.empty()) return;
  // The path is mapped here: the mapping reads the platform's settings, which belong to this
  // thread.
  refresh = std::async(std::launch::async,
                       [picture_path, machine_path = MapSystemPath(picture_path.c_str()), cache] {
                         // Only this thread: whatever else wants the processor comes first.
                         setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
                         RefreshPictureCache(cache, picture_path, machine_path);
                       });
}
