// CLOCK_MONOTONIC, the clock of kovashow-idle's waits (and of sd-bus's timeouts).
#pragma once

#include <cstdint>

std::uint64_t MonotonicNowUs();
inline std::uint64_t MonotonicNowMs() { return MonotonicNowUs() / 1000; }
