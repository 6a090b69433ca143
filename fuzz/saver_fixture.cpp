/*
 * Keeps one saver world alive across inputs and compares counts of live objects around a tick to
 * find leaks. FuzzWorld must run before CheckedTick, as it opens the saver.
 */
#include "fuzz/saver_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "common/shared_values.h"
#include "platform/diagnostics.h"
#include "slideshow/picture_catalogue.h"
#include "slideshow/slide_renderer.h"

SaverWorld& FuzzWorld(const std::vector<CatalogueEntry>& catalogue) {
  static SaverWorld* world = [&] {
    auto* made = new SaverWorld(64, 48);  // lives for the whole run
    made->write_catalogue(catalogue);
    made->write_settings({.speed = 5, .full_screen = 0, .show_text = 1});
    if (made->open_saver() == 0) std::abort();
    return made;
  }();
  return *world;
}

void WriteInput(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  // An empty input skips the write, as its data may be null, and still leaves an empty file.
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  if (std::fclose(file) != 0) std::abort();
}

namespace {

std::vector<int> LiveObjectCounts() {
  std::vector<int> counts;
  for (int kind = 0; kind < static_cast<int>(ObjectKind::Count); ++kind) {
    counts.push_back(LiveObjects(static_cast<ObjectKind>(kind)));
  }
  // Takes the loaded picture's block out, so a first tick that goes from 0 blocks to 1 compares as
  // 0 and 0.
  counts[static_cast<std::size_t>(ObjectKind::GlobalBlock)] -= CurrentPicture != nullptr ? 1 : 0;
  return counts;
}

}  // namespace

bool CheckedTick() {
  const std::vector<int> before = LiveObjectCounts();
  ShowNextPicture(SaverWindow);
  return LiveObjectCounts() == before;
}
