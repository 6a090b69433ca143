// An output that appears under its name only when complete: bytes for a regular file (or a new
// one) go to a temporary file beside it, renamed over it on Commit. "-" (standard output) and
// special files such as devices and pipes are written directly.
#pragma once

#include <cstdio>
#include <string>

class OutputFile {
 public:
  explicit OutputFile(std::string path);
  ~OutputFile();  // removes the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the temporary file; false (errno set) when it cannot be created.
  bool Open();
  std::FILE* Stream() const { return stream_; }
  // Flushes and closes, then moves the file into place; false (errno set) on any write error,
  // the destination then untouched.
  bool Commit();

 private:
  std::string path_;
  std::string temporary_path_;
  std::FILE* stream_ = nullptr;
  bool direct_ = false;  // written in place: standard output or a special file
};
