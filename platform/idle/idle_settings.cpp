#include "platform/idle/idle_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <vector>

#include "platform/kernel.h"
#include "platform/kernel/ansi_case.h"
#include "platform/kernel/path_mapping.h"

namespace {

constexpr char kScrEnding[] = ".scr";
constexpr std::size_t kScrEndingLength = sizeof kScrEnding - 1;

bool IsProgram(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(path.c_str(), X_OK) == 0;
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
  return settings;
}

std::string SaverProgram(const std::string& saver_value, const std::string& program_directory) {
  std::string name = saver_value.substr(saver_value.find_last_of("\\/") + 1);
  if (name.size() > kScrEndingLength &&
      AnsiEqualIgnoringCase(std::string_view(name).substr(name.size() - kScrEndingLength),
                       kScrEnding)) {
    name.resize(name.size() - kScrEndingLength);
  }
  if (name.empty() || name == "." || name == "..") return "";
  // Found as the platform finds file names: the exact name first, else without regard to case.
  return FindEntryIgnoringCase(program_directory, name, IsProgram).value_or("");
}
