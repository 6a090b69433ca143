// A progress bar on standard error, drawn only when standard error is a terminal.
#pragma once

#include <cstddef>
#include <string>

class ProgressBar {
 public:
  // `total` steps; nothing is drawn when `quiet` or standard error is no terminal.
  ProgressBar(std::size_t total, bool quiet);
  ~ProgressBar();  // clears the bar
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Step();
  // Prints `line` (with its line end) above the bar.
  void Say(const std::string& line);

 private:
  void Draw();
  void Clear();

  std::size_t total_;
  std::size_t done_ = 0;
  bool shown_;
};
