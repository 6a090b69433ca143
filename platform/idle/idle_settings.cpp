#include "platform/idle/idle_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/saver_strings.h"
#include "platform/kernel.h"
#include "platform/kernel/ansi_case.h"
#include "platform/kernel/path_mapping.h"
#include "resources/resources.h"

namespace {

constexpr char kScrEnding[] = ".scr";
constexpr std::size_t kScrEndingLength = sizeof kScrEnding - 1;
// The one saver program the package installs.
constexpr char kSaverProgramName[] = "kovashow";

// The regular-file test matters because directories usually pass the X_OK check too.
bool IsProgram(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

// A text of the module's string table, as the saver loads it.
LPCSTR ModuleString(UINT id) {
  const auto found = std::find_if(kStringTable.begin(), kStringTable.end(),
                                  [id](const StringResource& entry) { return entry.id == id; });
  return found == kStringTable.end() ? "" : found->text;
}

}  // namespace

bool ScreenSavingOn(const IdleSettings& settings) {
  return settings.active && settings.timeout_seconds > 0;
}

IdleSettings ReadIdleSettings() {
  IdleSettings settings;
  settings.active = GetProfileInt("Windows", "ScreenSaveActive", 0) == 1;
  settings.timeout_seconds = GetProfileInt("Windows", "ScreenSaveTimeOut", 0);
  std::vector<char> value(1024, '\0');
  const INT length = GetPrivateProfileString("Boot", "SCRNSAVE.EXE", "", value.data(),
                                             static_cast<INT>(value.size()), "system.ini");
  settings.saver_value.assign(value.data(), static_cast<std::size_t>(length));
  // The saver's own section, key and file for its password flag.
  settings.password_protected =
      GetPrivateProfileInt(ModuleString(kSaverAppNameId), ModuleString(kPasswordFlagKeyId), 0,
                           ModuleString(kControlIniNameId)) != 0;
  return settings;
}

std::string SaverProgram(const std::string& saver_value, const std::string& program_directory) {
  std::string name = saver_value.substr(saver_value.find_last_of("\\/") + 1);
  if (name.size() > kScrEndingLength &&
      AnsiEqualIgnoringCase(std::string_view(name).substr(name.size() - kScrEndingLength),
                            kScrEnding)) {
    name.resize(name.size() - kScrEndingLength);
  }
  if (!AnsiEqualIgnoringCase(name, kSaverProgramName)) return "";
  // Found as the platform finds file names: the exact name first, else without regard to case.
  return FindEntryIgnoringCase(program_directory, name, IsProgram).value_or("");
}
