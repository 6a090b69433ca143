#include "platform/idle/settings_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>

namespace {

// The platform replaces a profile file by renaming a new one over it.
constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE |
                                 IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr uint32_t kParentEvents = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR;

}  // namespace

SettingsWatch::SettingsWatch(const std::string& directory) : directory_(directory) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  const std::filesystem::path path(directory);
  name_ = path.filename().string();
  inotify_add_watch(fd_, path.parent_path().c_str(), kParentEvents);
  WatchDirectory();
}

SettingsWatch::~SettingsWatch() {
  if (fd_ >= 0) close(fd_);
}

void SettingsWatch::WatchDirectory() {
  directory_watch_ = inotify_add_watch(fd_, directory_.c_str(), kFileEvents | IN_ONLYDIR);
}

void SettingsWatch::ForgetDirectory() {
  // A directory moved away keeps its watch; its files are no longer the settings.
  if (directory_watch_ >= 0) inotify_rm_watch(fd_, directory_watch_);
  directory_watch_ = -1;
}

bool SettingsWatch::take_changes() {
  if (fd_ < 0) return false;
  bool changed = false;
  alignas(inotify_event) char buffer[4096];
  ssize_t length = 0;
  while ((length = read(fd_, buffer, sizeof buffer)) > 0) {
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->wd == directory_watch_) {
        changed = true;
        if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) ForgetDirectory();
      } else if (event->len > 0 && name_ == event->name) {
        // The directory is back: what it holds now may differ from what was read.
        ForgetDirectory();
        WatchDirectory();
        changed = true;
      }
    }
  }
  return changed;
}
