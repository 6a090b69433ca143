/*
 * Keeps an exclusive flock on a per-user file open for the object's lifetime, so a second saver
 * finds it taken.
 */
#include "platform/entry/instance_lock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kernel/file_open.h"

std::string InstanceLockPath(const std::string& windows_directory) {
  return windows_directory + "/.kovashow-" + std::to_string(getuid()) + ".lock";
}

InstanceLock::InstanceLock(const std::string& windows_directory) {
  // The lock file holds no bytes.
  fd_ = OpenRegularFile(InstanceLockPath(windows_directory), FileAccess::Write);
  if (fd_ < 0) return;
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // Only EWOULDBLOCK proves a holder; after other flock failures no instance counts as running.
    another_runs_ = errno == EWOULDBLOCK;
    close(fd_);
    fd_ = -1;
  }
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);  // closing gives the lock back
}
