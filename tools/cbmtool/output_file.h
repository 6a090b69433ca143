// An output that appears under its name only when complete: bytes for a regular file (or a new
// one) go to a temporary file beside it ("OUT.cbmtool-PID"), renamed over it on Commit. "-"
// (standard output) and special files such as devices and pipes are written directly. A
// SIGINT, SIGTERM or SIGHUP while the temporary file exists removes it before the program ends
// as the signal ends it.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>

class OutputFile {
 public:
  explicit OutputFile(std::string path);
  ~OutputFile();  // removes the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the temporary file (or opens the special file or standard output); false (errno
  // set) when it cannot be created.
  bool Open();
  std::FILE* Stream() const { return stream_; }
  // The file gets the mode (less group and other write) and the times of `source` on Commit,
  // as gzip gives its outputs; not so standard output or a special file.
  void TakeModeAndTimesOf(const struct stat& source);
  // Whether the bytes would go to a terminal.
  bool IsTerminal() const;
  // Flushes and closes, then moves the file into place; false on any write error, the
  // destination then untouched, with errno as the first failed write left it (ENOSPC for a full
  // disk, say).
  bool Commit();

 private:
  static ssize_t WriteCookie(void* cookie, const char* bytes, std::size_t size);
  static int CloseCookie(void* cookie);

  std::string path_;
  std::string temporary_path_;
  std::FILE* stream_ = nullptr;
  int fd_ = -1;
  bool own_fd_ = false;  // closed with the stream (not standard output's)
  int write_error_ = 0;  // errno of the first write that failed
  bool direct_ = false;  // written in place: standard output or a special file
  bool source_taken_ = false;
  mode_t source_mode_ = 0;
  timespec source_times_[2] = {};  // access and modification
};
