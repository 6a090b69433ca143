// The one saver kovashow-idle runs at a time: started with "/s" and a pipe named in
// KOVASHOW_READY_FD, on which the saver writes one byte once it holds the keyboard and the
// pointer (and closes it). The loop polls exit_fd() to learn that it ended and ready_fd() to
// learn that it holds the input; neither needs a wakeup of its own.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

class SaverChild {
 public:
  SaverChild() = default;
  ~SaverChild();
  SaverChild(const SaverChild&) = delete;
  SaverChild& operator=(const SaverChild&) = delete;

  // Starts `program` with "/s"; false (said on standard error) when it could not.
  bool Start(const std::string& program);

  bool running() const { return pid_ > 0; }
  // True from its word that it holds the input until it ends.
  bool holds_input() const { return holds_input_; }
  // The monotonic time it started at, in milliseconds.
  std::uint64_t started_ms() const { return started_ms_; }

  // Readable when the running saver ended; -1 when none runs.
  int exit_fd() const { return exit_fd_; }
  // Readable when the saver wrote its word or closed the pipe; -1 when there is nothing to read.
  int ready_fd() const { return ready_fd_; }

  // Collects a saver that ended. Call when exit_fd() is readable.
  void Reap();
  // Reads the saver's word. Call when ready_fd() is readable.
  void ReadWord();

 private:
  void CloseReady();

  pid_t pid_ = 0;
  int exit_fd_ = -1;
  int ready_fd_ = -1;
  bool holds_input_ = false;
  std::uint64_t started_ms_ = 0;
};
