#include "tools/cbmtool/progress_bar.h"

#include <unistd.h>

#include <cstdio>

namespace {
constexpr int kBarWidth = 30;
}

ProgressBar::ProgressBar(std::size_t total, bool quiet)
    : total_(total), shown_(!quiet && total > 0 && isatty(STDERR_FILENO) == 1) {
  Draw();
}

ProgressBar::~ProgressBar() { Clear(); }

void ProgressBar::Step() {
  ++done_;
  Draw();
}

void ProgressBar::Say(const std::string& line) {
  Clear();
  std::fputs(line.c_str(), stderr);
  Draw();
}

void ProgressBar::Draw() {
  if (!shown_) return;
  const auto filled = static_cast<int>(done_ * kBarWidth / total_);
  std::fprintf(stderr, "\rimporting [%.*s%*s] %zu/%zu", filled, "##############################",
               kBarWidth - filled, "", done_, total_);
  std::fflush(stderr);
}

void ProgressBar::Clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
}
