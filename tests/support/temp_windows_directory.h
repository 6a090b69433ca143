// A fresh, empty Windows directory for each test (see ScopedWindowsDirectory), and ways to
// look at the files in it.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/support/scoped_windows_directory.h"

class TempWindowsDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_directory_.emplace();
    dir_ = windows_directory_->path();
  }

  void TearDown() override { windows_directory_.reset(); }

  // The path of `name` inside the Windows directory.
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((dir_ / name).parent_path());
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  // The file's bytes; empty when it does not exist.
  std::string ReadFile(const std::string& name) const {
    std::string bytes;
    if (std::FILE* in = std::fopen(PathOf(name).c_str(), "rb")) {
      char chunk[4096];
      std::size_t got = 0;
      while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, got);
      std::fclose(in);
    }
    return bytes;
  }

  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

  // The permission bits of the file.
  unsigned Permissions(const std::string& name) const {
    struct stat info {};
    if (stat(PathOf(name).c_str(), &info) != 0) return 0;
    return static_cast<unsigned>(info.st_mode & 07777);
  }

  // How many entries the Windows directory holds (to see that no temporary file is left).
  std::size_t EntryCount() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_),
                                                  std::filesystem::directory_iterator()));
  }

  std::filesystem::path dir_;

 private:
  std::optional<ScopedWindowsDirectory> windows_directory_;
};
