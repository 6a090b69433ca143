#include "slideshow/picture_preparation.h"

#include <future>
#include <string>

#include "platform/kernel/path_mapping.h"

namespace {

bool preparation_enabled = true;
std::future<std::unique_ptr<PreparedUnpack>> preparation;

}  // namespace

void PreparePictureFile(const char* picture_path) {
  DropPreparedPicture();
  if (!preparation_enabled) return;
  // The path is mapped here: the mapping reads the platform's settings, which belong to this
  // thread.
  preparation = std::async(std::launch::async, [path = std::string(picture_path),
                                                machine_path = MapSystemPath(picture_path)] {
    return std::make_unique<PreparedUnpack>(path, machine_path);
  });
}

std::unique_ptr<PreparedUnpack> TakePreparedPicture() {
  if (!preparation.valid()) return nullptr;
  return preparation.get();
}

void DropPreparedPicture() { TakePreparedPicture(); }

void SetPicturePreparation(bool enabled) {
  preparation_enabled = enabled;
  if (!enabled) DropPreparedPicture();
}
