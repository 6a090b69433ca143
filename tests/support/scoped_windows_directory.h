// A fresh, empty Windows directory for as long as the object lives: KOVASHOW_WINDIR points at a
// new temporary directory; afterwards the variable is as it was and the directory is gone, so
// no test touches the real ~/.config or sees another test's files. Free of the test framework,
// so that the benchmarks' saver world can use it too.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

class ScopedWindowsDirectory {
 public:
  // Throws std::runtime_error when no temporary directory can be made.
  ScopedWindowsDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kovashow-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a temporary Windows directory in " +
                               std::filesystem::temp_directory_path().string());
    }
    path_ = pattern;
    if (const char* old = std::getenv("KOVASHOW_WINDIR")) saved_ = old;
    setenv("KOVASHOW_WINDIR", path_.c_str(), 1);
  }

  ~ScopedWindowsDirectory() {
    if (saved_) {
      setenv("KOVASHOW_WINDIR", saved_->c_str(), 1);
    } else {
      unsetenv("KOVASHOW_WINDIR");
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  ScopedWindowsDirectory(const ScopedWindowsDirectory&) = delete;
  ScopedWindowsDirectory& operator=(const ScopedWindowsDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::optional<std::string> saved_;
};
