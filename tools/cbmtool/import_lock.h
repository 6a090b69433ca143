// One import at a time in a picture directory: an exclusive lock on a file of cbmtool's own
// there, held for as long as its holder lives, whichever way the import ends.
#pragma once

#include <optional>
#include <string>

class ImportLock {
 public:
  // The lock of the picture directory `directory`; none, with `what` and `reason` saying why,
  // when its file cannot be opened or another import holds it.
  static std::optional<ImportLock> Take(const std::string& directory, std::string& what,
                                        std::string& reason);

  ImportLock(ImportLock&& other) noexcept;
  ImportLock& operator=(ImportLock&&) = delete;
  ~ImportLock();

 private:
  explicit ImportLock(int fd) : fd_(fd) {}

  int fd_;  // -1 once moved from
};
