#include "slideshow/picture_preparation.h"

#include <atomic>
#include <future>
#include <string>

#include "platform/kernel/path_mapping.h"

namespace {

bool preparation_enabled = true;
std::future<std::unique_ptr<PreparedUnpack>> preparation;
// Set to call the running preparation off: the window is going, and input must not wait for
// an unpack nobody will take.
std::shared_ptr<std::atomic<bool>> called_off;

}  // namespace

void PreparePictureFile(const char* picture_path) {
  DropPreparedPicture();
  if (!preparation_enabled) return;
  // The path is mapped here: the mapping reads the platform's settings, which belong to this
  // thread.
  called_off = std::make_shared<std::atomic<bool>>(false);
  preparation = std::async(std::launch::async, [path = std::string(picture_path),
                                                machine_path = MapSystemPath(picture_path),
                                                flag = called_off] {
    return std::make_unique<PreparedUnpack>(path, machine_path, flag.get());
  });
}

std::unique_ptr<PreparedUnpack> TakePreparedPicture() {
  if (!preparation.valid()) return nullptr;
  return preparation.get();
}

void DropPreparedPicture() {
  if (called_off) called_off->store(true);
  TakePreparedPicture();
}

void SetPicturePreparation(bool enabled) {
  preparation_enabled = enabled;
  if (!enabled) DropPreparedPicture();
}
