/*
 * Wraps a non-blocking inotify descriptor for one directory: the caller polls fd(), then empties
 * it with take_changes().
 */
#include "platform/idle/settings_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

SettingsWatch::SettingsWatch(const std::string& directory) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  // The platform replaces a profile file by renaming a new one over it.
  if (inotify_add_watch(fd_, directory.c_str(),
                        IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE) <
      0) {
    close(fd_);
    fd_ = -1;
  }
}

SettingsWatch::~SettingsWatch() {
  if (fd_ >= 0) close(fd_);
}

// Reads until nothing is pending, so a burst of events gives a single true and fd() stops being
// readable.
bool SettingsWatch::take_changes() {
  if (fd_ < 0) return false;
  bool changed = false;
  alignas(inotify_event) char buffer[4096];
  while (read(fd_, buffer, sizeof buffer) > 0) changed = true;
  return changed;
}
