/*
 * Reads CLOCK_MONOTONIC as whole microseconds, rounded down: 2 s and 1500 ns give 2000001.
 */
#include "platform/idle/monotonic_clock.h"

#include <time.h>

std::uint64_t MonotonicNowUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::uint64_t(now.tv_sec) * 1000000 + std::uint64_t(now.tv_nsec) / 1000;
}
