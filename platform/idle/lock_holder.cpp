/*
 * Finds the process that holds a flock by looking for the file's device and inode in /proc/locks,
 * then reads its arguments for a message. The answer is a snapshot, as the holder may let go at
 * any moment.
 */
#include "platform/idle/lock_holder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// The arguments in cmdline end in NUL bytes, hence the '\0' delimiter.
std::string CommandLine(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::string text, argument;
  while (std::getline(in, argument, '\0')) {
    if (!text.empty()) text += ' ';
    text += argument;
  }
  return text;
}

}  // namespace

std::optional<LockHolder> FlockHolder(const std::string& path) {
  struct stat file;
  if (stat(path.c_str(), &file) != 0) return std::nullopt;
  char device_and_inode[64];
  std::snprintf(device_and_inode, sizeof device_and_inode, "%02x:%02x:%llu",
                major(file.st_dev), minor(file.st_dev),
                static_cast<unsigned long long>(file.st_ino));
  // Lines such as "3: FLOCK  ADVISORY  WRITE 1234 00:2a:5678 0 EOF"; a waiter's has "->"
  // after the number.
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, where;
    pid_t pid = 0;
    // A waiter's "->" shifts the fields by one, so the pid meets a word such as "WRITE", the read
    // fails and the line is skipped.
    if (!(fields >> number >> kind >> mode >> access >> pid >> where)) continue;
    if (kind == "FLOCK" && where == device_and_inode) return LockHolder{pid, CommandLine(pid)};
  }
  return std::nullopt;
}

std::string DescribeHolder(const LockHolder& holder) {
  std::string text = "process " + std::to_string(holder.pid);
  if (!holder.command_line.empty()) text += " (" + holder.command_line + ")";
  return text;
}
