// What tells that a profile file changed since it was parsed: its stamp, taken from the file
// system, and whether it had settled when it was taken.
#pragma once

#include <sys/stat.h>

#include <ctime>

// The same file (device and inode), the same size, modified and changed at the same moments. The
// change time moves with every write and every change of the modification time, and cannot be
// set back, so an edit that keeps the size and restores the modification time still shows.
struct ProfileStamp {
  dev_t device;
  ino_t inode;
  off_t size;
  timespec modified;
  timespec changed;
  bool operator==(const ProfileStamp& other) const;
};

ProfileStamp StampOf(const struct stat& status);

// Whether a file stamped `stamp` has settled at `now`: unchanged for two seconds or more, so that
// a later change moves its stamp even on a file system whose timestamps are coarse. A file
// changed more recently (or, by a clock set differently, in the future) is parsed again at every
// read.
bool SettledAt(const ProfileStamp& stamp, std::time_t now);
