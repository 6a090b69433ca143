// A progress bar on standard error, drawn only when standard error is a terminal.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class ProgressBar {
 public:
  // `total` steps of the work `label` names ("importing"); nothing is drawn when `quiet` or
  // standard error is no terminal.
  ProgressBar(const char* label, std::size_t total, bool quiet);
  ~ProgressBar();  // clears the bar
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Step();
  // Prints `line` (with its line end) above the bar, on `stream`.
  void Say(const std::string& line, std::FILE* stream = stderr);

 private:
  void Draw();
  void Clear();

  const char* label_;
  std::size_t total_;
  std::size_t done_ = 0;
  bool shown_;
};
