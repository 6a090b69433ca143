// Who holds a file's flock(2) lock, as the kernel lists it in /proc/locks: the saver's instance
// lock, held by a running saver (or by anything else that locks the file), makes every saver
// started meanwhile step aside.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

struct LockHolder {
  pid_t pid = 0;
  std::string command_line;  // its arguments joined by spaces; empty when it cannot be read
};

// The process holding a flock lock on the file at `path`; nullopt when the file is missing or
// nobody holds one.
std::optional<LockHolder> FlockHolder(const std::string& path);

// "process 1234 (flock -x FILE sleep 99)", or without the parenthesis when it is unknown.
std::string DescribeHolder(const LockHolder& holder);
