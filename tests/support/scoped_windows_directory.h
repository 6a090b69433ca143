// A fresh, empty Windows directory for as long as the object lives: KOVASHOW_WINDIR points at a
// new temporary directory, and XDG_CACHE_HOME (the picture cache) at "cache" in it; afterwards
// the variables are as they were and the directory is gone, so no test touches the real
// ~/.config or ~/.cache or sees another test's files. Free of the test framework,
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
    Point(kWindowsDirectoryVariable, path_, saved_windows_directory_);
    Point(kCacheVariable, path_ / "cache", saved_cache_);
  }

  ~ScopedWindowsDirectory() {
    Restore(kWindowsDirectoryVariable, saved_windows_directory_);
    Restore(kCacheVariable, saved_cache_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  ScopedWindowsDirectory(const ScopedWindowsDirectory&) = delete;
  ScopedWindowsDirectory& operator=(const ScopedWindowsDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  static constexpr char kWindowsDirectoryVariable[] = "KOVASHOW_WINDIR";
  static constexpr char kCacheVariable[] = "XDG_CACHE_HOME";

  static void Point(const char* variable, const std::filesystem::path& to,
                    std::optional<std::string>& saved) {
    if (const char* old = std::getenv(variable)) saved = old;
    setenv(variable, to.c_str(), 1);
  }
  static void Restore(const char* variable, const std::optional<std::string>& saved) {
    if (saved) {
      setenv(variable, saved->c_str(), 1);
    } else {
      unsetenv(variable);
    }
  }

  std::filesystem::path path_;
  std::optional<std::string> saved_windows_directory_;
  std::optional<std::string> saved_cache_;
};
