// Notice of changes to the files of the Windows directory (a set-up dialog confirmed, a file
// edited by hand), so that the idle start reads its settings afresh without polling them. The
// directory's parent is watched as well: when the directory is deleted or moved away and made
// again, its new files are watched from then on.
#pragma once

#include <string>

class SettingsWatch {
 public:
  // Watches `directory` (an absolute path) and its parent; without inotify, fd() is -1 and
  // nothing is noticed. A directory missing now is watched once it is made.
  explicit SettingsWatch(const std::string& directory);
  ~SettingsWatch();
  SettingsWatch(const SettingsWatch&) = delete;
  SettingsWatch& operator=(const SettingsWatch&) = delete;

  // Readable when something changed.
  int fd() const { return fd_; }
  // Reads what is pending; true when a file there was written, replaced or removed, or the
  // directory itself went or came back.
  bool take_changes();

 private:
  void WatchDirectory();
  void ForgetDirectory();

  std::string directory_;
  std::string name_;  // the directory's name in its parent
  int fd_ = -1;
  int directory_watch_ = -1;
};
