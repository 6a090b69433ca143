// When a kept profile file is parsed again: any move of its stamp, and every read until it has
// settled, as a change within the file system's timestamp granularity leaves the stamp alike.
#include <gtest/gtest.h>

#include <functional>

#include "platform/kernel/profile_stamp.h"

namespace {

constexpr std::time_t kNow = 1'700'000'000;

ProfileStamp Kept() { return {5, 77, 120, {kNow - 3600, 250}, {kNow - 3600, 500}}; }

TEST(kernel_profile_stamp, EveryPartOfTheStampTellsAChange) {
  struct Case {
    const char* what;
    std::function<void(ProfileStamp&)> change;
  };
  const Case cases[] = {
      {"another file system", [](ProfileStamp& s) { s.device = 6; }},
      {"another file renamed over it", [](ProfileStamp& s) { s.inode = 78; }},
      {"another size", [](ProfileStamp& s) { s.size = 121; }},
      {"modified a nanosecond later", [](ProfileStamp& s) { ++s.modified.tv_nsec; }},
      {"modified a second later", [](ProfileStamp& s) { ++s.modified.tv_sec; }},
      {"written with its modification time put back", [](ProfileStamp& s) { ++s.changed.tv_nsec; }},
      {"changed a second later", [](ProfileStamp& s) { ++s.changed.tv_sec; }},
  };
  EXPECT_TRUE(Kept() == Kept());
  for (const Case& c : cases) {
    ProfileStamp now = Kept();
    c.change(now);
    EXPECT_FALSE(now == Kept()) << c.what;
  }
}

TEST(kernel_profile_stamp, AFileSettlesTwoSecondsAfterItsLastChange) {
  struct Case {
    std::time_t changed_seconds_ago;
    bool settled;
  };
  const Case cases[] = {{0, false}, {1, false}, {2, true}, {3600, true}, {-60, false}};
  for (const Case& c : cases) {
    ProfileStamp stamp = Kept();
    stamp.modified.tv_sec = kNow - 3600;  // settledness goes by the change, the later moment
    stamp.changed.tv_sec = kNow - c.changed_seconds_ago;
    EXPECT_EQ(SettledAt(stamp, kNow), c.settled) << c.changed_seconds_ago << " s ago";
  }
}

}  // namespace
