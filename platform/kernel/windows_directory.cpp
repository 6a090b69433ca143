/*
 * Works out which directory of this machine serves as the Windows directory, creates it when
 * missing, and hands it out as a string or through a caller's buffer. Nothing is cached, so each
 * call reads the environment and checks the directory again. An empty string means failure at each
 * step.
 */
#include "platform/kernel/windows_directory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/kernel.h"

namespace {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string HomeDirectory() {
  std::string home = EnvironmentValue("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

// A relative KOVASHOW_WINDIR is taken from the directory the program started in, and given
// out absolute: the paths formed from it (the saver's own path in "System.ini", among them)
// must name the same files from anywhere.
std::string AbsoluteFromWorkingDirectory(std::string dir) {
  if (dir.starts_with('/')) return dir;
  char working[4096];
  if (getcwd(working, sizeof working) == nullptr) return {};
  return std::string(working) + "/" + dir;
}

// KOVASHOW_WINDIR comes first; if it is set but cannot be made absolute, the result is empty and
// the other places are not tried. A relative XDG_CONFIG_HOME is passed over in favour of the home
// directory.
std::string ConfiguredWindowsDirectory() {
  if (std::string dir = EnvironmentValue("KOVASHOW_WINDIR"); !dir.empty()) {
    return AbsoluteFromWorkingDirectory(std::move(dir));
  }
  if (std::string config = EnvironmentValue("XDG_CONFIG_HOME"); config.starts_with('/')) {
    return config + "/kovashow";
  }
  const std::string home = HomeDirectory();
  return home.empty() ? std::string() : home + "/.config/kovashow";
}

// mkdir -p, the directories it makes owner-only.
bool MakeDirectories(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::size_t slash = path.find_last_of('/');
  // Parents are made first; `slash > 0` ends the recursion below the root, so "/a" is made
  // directly.
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) {
    return false;
  }
  // EEXIST counts as success because another process may make the directory after the stat above.
  return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string WindowsDirectoryPath() {
  std::string dir = ConfiguredWindowsDirectory();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir.empty() || !MakeDirectories(dir)) return {};
  return dir;
}

// Returns the length without the NUL when the path was copied, else the size needed with the NUL,
// leaving the buffer alone: a 20-byte path needs size 21.
UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
  const std::string dir = WindowsDirectoryPath();
  if (dir.size() >= 0xFFFF) return 0;
  const auto length = static_cast<UINT>(dir.size());
  if (buffer == nullptr || length + 1u > size) return static_cast<UINT>(length + 1u);
  std::memcpy(buffer, dir.c_str(), dir.size() + 1);
  return length;
}
