// Which other instance of the saver runs: one of the same user with the same Windows directory
// holds an exclusive lock on a file there.
#pragma once

#include <string>

// The lock file of the instances that share `windows_directory`.
std::string InstanceLockPath(const std::string& windows_directory);

class InstanceLock {
 public:
  // Tries to take the lock file (".kovashow-UID.lock" in `windows_directory`). When another
  // running instance holds it, another_instance_runs() is true. When the file cannot be made
  // (a read-only directory), no instance counts as running.
  explicit InstanceLock(const std::string& windows_directory);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  bool another_instance_runs() const { return another_runs_; }

 private:
  int fd_ = -1;
  bool another_runs_ = false;
};
