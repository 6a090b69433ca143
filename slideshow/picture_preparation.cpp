#include "slideshow/picture_preparation.h"

#include <atomic>
#include <exception>
#include <future>
#include <string>

#include "codec/picture_cache.h"
#include "platform/machine_files.h"

namespace {

// The one preparation there may be. Its flag calls it off when nobody will take it (the window
// is going, or the module ends without one), so that nothing waits for its unpack.
struct Preparation {
  std::future<std::unique_ptr<PreparedUnpack>> result;
  std::shared_ptr<std::atomic<bool>> called_off;

  void CallOff() {
    if (called_off) called_off->store(true);
  }
  // The future's own destructor then waits only the moment a called-off unpack takes to stop.
  ~Preparation() { CallOff(); }
};

bool preparation_enabled = true;
Preparation preparation;

}  // namespace

void PreparePictureFile(const char* picture_path) {
  DropPreparedPicture();
  if (!preparation_enabled) return;
  // A preparation that fails (no memory, no thread) is none: the tick then unpacks the picture
  // itself. Nothing thrown here or on the worker may reach the tick.
  try {
    preparation.called_off = std::make_shared<std::atomic<bool>>(false);
    // The path is mapped here, and the cache found: the mapping reads the platform's settings,
    // the cache's place the environment, which belong to this thread.
    preparation.result = std::async(
        std::launch::async, [path = std::string(picture_path),
                             machine_path = MapSystemPath(picture_path),
                             cache = PictureCacheDirectory(),
                             flag = preparation.called_off]() -> std::unique_ptr<PreparedUnpack> {
          try {
            return CachedOrFreshUnpack(cache, path, machine_path, flag.get());
          } catch (const std::exception&) {
            return nullptr;
          }
        });
  } catch (const std::exception&) {
    preparation.result = {};
  }
}

std::unique_ptr<PreparedUnpack> TakePreparedPicture() {
  if (!preparation.result.valid()) return nullptr;
  return preparation.result.get();
}

void DropPreparedPicture() {
  preparation.CallOff();
  TakePreparedPicture();
}

void SetPicturePreparation(bool enabled) {
  preparation_enabled = enabled;
  if (!enabled) DropPreparedPicture();
}
