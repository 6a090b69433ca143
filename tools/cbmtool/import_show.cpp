/*
 * Small file helpers for the import: building picture paths, measuring files, wording write errors
 * and clearing leftovers.
 */
#include "tools/cbmtool/import_show.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Call it right after the failure, before another call can change errno.
std::string CannotWrite() { return std::string("cannot write: ") + std::strerror(errno); }

std::string PicturePath(const std::string& directory, const std::string& name) {
  return directory + "/" + name + ".cbm";
}

std::uint64_t FileBytes(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

void RemoveStaleTemporaries(const std::string& directory) {
  if (DIR* listing = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(listing)) {
      // The size less one leaves out the terminating zero, so only the prefix is compared.
      if (std::strncmp(entry->d_name, kTemporaryPrefix, sizeof kTemporaryPrefix - 1) == 0) {
        unlink((directory + "/" + entry->d_name).c_str());
      }
    }
    closedir(listing);
  }
}
