#include "platform/idle/idle_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/kernel.h"

namespace {

constexpr char kScrEnding[] = ".scr";
constexpr std::size_t kScrEndingLength = sizeof kScrEnding - 1;

bool EndsWithScr(const std::string& name) {
  if (name.size() <= kScrEndingLength) return false;
  for (std::size_t i = 0; i < kScrEndingLength; ++i) {
    char c = name[name.size() - kScrEndingLength + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kScrEnding[i]) return false;
  }
  return true;
}

}  // namespace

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
  if (EndsWithScr(name)) name.resize(name.size() - kScrEndingLength);
  if (name.empty() || name == "." || name == "..") return "";
  const std::string program = program_directory + "/" + name;
  struct stat status;
  if (stat(program.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
      access(program.c_str(), X_OK) != 0) {
    return "";
  }
  return program;
}
