// Any bytes as the picture catalogue, walked as the show walks it: twice round the names it
// lists, each tick unpacking, loading and drawing one with its title. The cursor stays on the
// list, and each tick gives back what it took. The pictures "red" and "cut" (a damaged file)
// exist; a catalogue whose picture directory lies outside the world's Windows directory is
// skipped, as its unpacks would write there.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/saver_fixture.h"
#include "platform/machine_files.h"
#include "slideshow/picture_catalogue.h"

namespace {

constexpr int kMostTicks = 40;

int NameCount() {
  int count = 0;
  for (const char* name = PictureNames; *name != '\0'; name += std::strlen(name) + 1) ++count;
  return count;
}

bool CursorOnTheList() {
  if (PictureCursor < PictureNames || PictureCursor >= PictureNames + kPictureNamesSize) return false;
  return PictureCursor == PictureNames || PictureCursor[-1] == '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SaverWorld& world = FuzzWorld({Picture("red", "Red", SolidPicture(8, 6, kRed)),
                                 CorruptPicture("cut", "Cut short", SolidPicture(40, 30, kBlue))});
  WriteInput(world.windows_directory() / kCatalogueFile, data, size);

  char directory[kPicturePathSize];
  ReadPictureDirectory(directory);
  const std::string mapped = MapSystemPath(directory);
  if (mapped.rfind(world.windows_directory().string(), 0) != 0) return -1;

  ReadPictureNames();
  const int ticks = std::min(2 * NameCount() + 1, kMostTicks);
  for (int i = 0; i < ticks; ++i) {
    if (!CheckedTick() || !CursorOnTheList()) std::abort();
  }
  return 0;
}
