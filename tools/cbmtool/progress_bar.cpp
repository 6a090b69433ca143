/*
 * Keeps a single bar line on the terminal by redrawing it in place; other text has to go through
 * Say, which clears the bar first.
 */
#include "tools/cbmtool/progress_bar.h"

#include <unistd.h>

#include <cstdio>

namespace {
constexpr int kBarWidth = 30;
}

ProgressBar::ProgressBar(const char* label, std::size_t total, bool quiet)
    : label_(label),
      total_(total), shown_(!quiet && total > 0 && isatty(STDERR_FILENO) == 1) {
  Draw();
}

ProgressBar::~ProgressBar() { Clear(); }

void ProgressBar::Step() {
  ++done_;
  Draw();
}

void ProgressBar::Say(const std::string& line, std::FILE* stream) {
  Clear();
  std::fputs(line.c_str(), stream);
  std::fflush(stream);
  Draw();
}

void ProgressBar::Draw() {
  if (!shown_) return;
  // total_ cannot be 0 here, because shown_ requires it to be positive. With 5 of 10 steps done,
  // 15 columns are filled.
  const auto filled = static_cast<int>(done_ * kBarWidth / total_);
  std::fprintf(stderr, "\r%s [%.*s%*s] %zu/%zu", label_, filled, "##############################",
               kBarWidth - filled, "", done_, total_);
  std::fflush(stderr);
}

void ProgressBar::Clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
}
