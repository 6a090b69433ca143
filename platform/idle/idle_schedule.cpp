/*
 * Decides from the idle time whether to start the saver, wait out the rest or first look for new
 * input.
 */
#include "platform/idle/idle_schedule.h"

#include <algorithm>
#include <climits>

IdleSchedule::Step IdleSchedule::Next(std::uint64_t idle_ms) {
  if (!armed_ && idle_ms < timeout_ms_) armed_ = true;
  if (armed_ && idle_ms >= timeout_ms_) return {true, 0};
  if (!armed_) return {false, kInputLookMs};
  return {false, static_cast<int>(std::min<std::uint64_t>(timeout_ms_ - idle_ms, INT_MAX))};
}
