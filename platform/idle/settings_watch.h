// Notice of changes to the files of the Windows directory (a set-up dialog confirmed, a file
// edited by hand), so that the idle start reads its settings afresh without polling them.
#pragma once

#include <string>

class SettingsWatch {
 public:
  // Watches `directory`; without inotify (or the directory), fd() is -1 and nothing is noticed.
  explicit SettingsWatch(const std::string& directory);
  ~SettingsWatch();
  SettingsWatch(const SettingsWatch&) = delete;
  SettingsWatch& operator=(const SettingsWatch&) = delete;

  // Readable when something changed.
  int fd() const { return fd_; }
  // Reads what is pending; true when a file there was written, replaced or removed.
  bool take_changes();

 private:
  int fd_ = -1;
};
