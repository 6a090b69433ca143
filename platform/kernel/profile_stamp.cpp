/*
 * Reduces a stat result to a stamp compared down to the nanosecond, and judges its age by change
 * time alone.
 */
#include "platform/kernel/profile_stamp.h"

namespace {

constexpr std::time_t kUnsettledSeconds = 2;

bool SameMoment(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool ProfileStamp::operator==(const ProfileStamp& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         SameMoment(modified, other.modified) && SameMoment(changed, other.changed);
}

ProfileStamp StampOf(const struct stat& status) {
  return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

// Changed at second 100: unsettled at 101, settled at 102. A future change time gives a negative
// difference, so unsettled.
bool SettledAt(const ProfileStamp& stamp, std::time_t now) {
  return now - stamp.changed.tv_sec >= kUnsettledSeconds;
}
