// Any bytes as the bitmap file a tick loads, drawn centred and then stretched on a 64 x 48
// screen with its title: loading and drawing stay inside their memory, and each tick gives back
// every object it takes (the loaded picture itself excepted).
#include <cstdlib>

#include "fuzz/saver_fixture.h"
#include "settings/saver_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The picture file is missing, so each tick loads the temporary bitmap file as it stands.
  SaverWorld& world = FuzzWorld({MissingPicture("picture", "A title")});
  WriteInput(world.picture_directory() / "curpic$.tmp", data, size);
  for (const WORD full_screen : {WORD{0}, WORD{1}}) {
    SaverSettings.FullScreen = full_screen;
    if (!CheckedTick()) std::abort();
  }
  return 0;
}
