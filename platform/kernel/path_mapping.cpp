#include "platform/kernel/path_mapping.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/kernel.h"
#include "platform/kernel/ansi_case.h"
#include "platform/kernel/utf8_text.h"
#include "platform/kernel/windows_directory.h"

namespace {

constexpr char kDriveSection[] = "Drives";
constexpr char kCurrentDrive = 'C';

std::string DriveRoot(char letter) {
  const char key[2] = {AnsiUpperChar(letter), '\0'};
  char root[1024];
  // WIN.INI is named without a directory, so reading it never asks for a drive root again.
  GetProfileString(kDriveSection, key, "", root, static_cast<INT>(sizeof root));
  std::string configured(root);
  while (configured.size() > 1 && configured.back() == '/') configured.pop_back();
  // Only an absolute path counts as a root; an unset drive or a relative value gives the Windows
  // directory.
  return configured.starts_with('/') ? configured : WindowsDirectoryPath();
}

// Splits at either slash, dropping empty parts and ".". The views point into the caller's text,
// which must outlive them. "A\..\B//c" gives "B" and "c".
std::vector<std::string_view> SplitComponents(std::string_view rest) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = rest.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view part = rest.substr(start, end - start);
    if (part == "..") {
      // A ".." with nothing before it is dropped, so the list cannot step above the root.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  return parts;
}

// lstat does not follow links, so a link whose target is missing still counts as an entry.
bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// The entry of `directory` named `name` without regard to case, else `name` unchanged.
std::string FindEntry(const std::string& directory, std::string_view name) {
  return FindEntryIgnoringCase(directory, name, Exists)
      .value_or(directory + (directory.ends_with('/') ? "" : "/") + std::string(name));
}

// Whether the directory entry `entry` is the one the system's 8-bit `name` names, without
// regard to case: its bytes, or, for an entry named in UTF-8 (as this machine names files),
// the 8-bit text that the same name in a UTF-8 profile file reads as. So a name taken from a
// UTF-8 catalogue ("Été", "käfer") finds the file the catalogue names.
bool NamesMatch(std::string_view entry, std::string_view name) {
  if (AnsiEqualIgnoringCase(entry, name)) return true;
  return ReadsAsUtf8(entry) && AnsiEqualIgnoringCase(AnsiFromUtf8Closest(entry), name);
}

}  // namespace

std::optional<std::string> FindEntryIgnoringCase(const std::string& directory,
                                                 std::string_view name,
                                                 bool (*accept)(const std::string& path)) {
  const std::string separator = directory.ends_with('/') ? "" : "/";
  const std::string spelt = directory + separator + std::string(name);
  if (accept(spelt)) return spelt;
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = readdir(listing)) {
    if (!NamesMatch(entry->d_name, name)) continue;
    if (std::string path = directory + separator + entry->d_name; accept(path)) {
      found = std::move(path);
      break;
    }
  }
  closedir(listing);
  return found;
}

std::string MapSystemPath(LPCSTR path) {
  if (path == nullptr) return {};
  const std::string_view text(path);
  std::string root;
  std::string_view rest;
  if (text.starts_with('/')) {
    root = "/";
    rest = text.substr(1);
  } else if (text.size() >= 2 && text[1] == ':' &&
             std::isalpha(static_cast<unsigned char>(text[0])) != 0) {
    root = DriveRoot(text[0]);
    // Nothing distinguishes "C:x" from "C:\x": both start at the drive's root.
    rest = text.substr(2);
  } else if (text.starts_with('\\')) {
    root = DriveRoot(kCurrentDrive);
    rest = text.substr(1);
  } else {
    root = WindowsDirectoryPath();
    rest = text;
  }
  if (root.empty()) return {};
  std::string mapped = root;
  // Each lookup needs the real spelling of the directory before it. A component that is not found
  // keeps its given spelling, so a file yet to be created still gets a path.
  for (const std::string_view part : SplitComponents(rest)) mapped = FindEntry(mapped, part);
  return mapped;
}
