// Any bytes as every settings file at once (win.ini, control.ini, kovashow.ini), read as the
// saver and the set-up dialog read them: the settings, the password, the catalogue's names and
// each one's title. Then the dialog's write of one value: it must succeed, read back as written,
// and leave the other entries as they read before.
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/saver_strings.h"
#include "common/shared_values.h"
#include "fuzz/saver_fixture.h"
#include "password/password_buffer.h"
#include "platform/kernel.h"
#include "settings/saver_settings.h"
#include "slideshow/picture_catalogue.h"

namespace {

constexpr int kTitleBufferSize = 1000;

std::string KeyList(LPCSTR section) {
  char names[kPictureNamesSize];
  const INT length = GetPrivateProfileString(section, nullptr, "", names, kPictureNamesSize,
                                             ControlIniName);
  return std::string(names, static_cast<std::size_t>(length));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SaverWorld& world = FuzzWorld({});
  LoadSaverStrings();
  for (const char* file : {"win.ini", "control.ini", kCatalogueFile}) {
    WriteInput(world.windows_directory() / file, data, size);
  }

  ReadSettings();
  ReadPictureNames();
  for (const char* name = PictureNames; *name != '\0'; name += std::strlen(name) + 1) {
    GetPrivateProfileString(kPicturesSection, name, "", SharedTextBuffer, kTitleBufferSize,
                            kCatalogueFile);
  }
  char directory[kPicturePathSize];
  ReadPictureDirectory(directory);
  PasswordBuffer stored;
  GetPrivateProfileString(PasswordSection, PasswordKey, "", stored.text, kPasswordBufferSize,
                          ControlIniName);

  const std::string pictures_before = KeyList(kPicturesSection);
  const std::string windows_before = KeyList("Windows");
  if (!WritePrivateProfileString(SaverAppName, kSpeedKey, "4321", ControlIniName)) std::abort();
  if (GetPrivateProfileInt(SaverAppName, kSpeedKey, 0, ControlIniName) != 4321) std::abort();
  if (KeyList(kPicturesSection) != pictures_before || KeyList("Windows") != windows_before) {
    std::abort();
  }
  return 0;
}
