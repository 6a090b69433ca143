/*
 * Ties an flock to an object that owns the file's descriptor, so closing it gives up the lock.
 */
#include "tools/cbmtool/import_lock.h"

#include <sys/file.h>
#include <unistd.h>

#include <utility>

#include "tools/cbmtool/own_files.h"

namespace {

constexpr char kLockName[] = ".cbmtool-import.lock";

}  // namespace

std::optional<ImportLock> ImportLock::Take(const std::string& directory, std::string& what,
                                           std::string& reason) {
  const std::string path = directory + "/" + kLockName;
  const int fd = OpenOwnFile(path, reason);
  if (fd < 0) {
    what = path;
    return std::nullopt;
  }
  // Owns the descriptor from here, so the failing return below closes it too.
  ImportLock lock(fd);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    what = directory;
    reason = "another import is running on it";
    return std::nullopt;
  }
  return lock;
}

// Leaves -1 behind, or the moved-from object's destructor would close the descriptor and drop the
// lock.
ImportLock::ImportLock(ImportLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ImportLock::~ImportLock() {
  if (fd_ >= 0) close(fd_);
}
