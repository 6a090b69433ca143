// When kovashow-idle starts the saver: which settings start one at all, once per stretch without
// input, and a change of the settings files noticed however a program writes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/idle/idle_schedule.h"
#include "platform/idle/idle_settings.h"
#include "platform/idle/settings_watch.h"
#include "tests/support/temp_windows_directory.h"

namespace {

namespace fs = std::filesystem;

// Takes the decision to start a saver apart: ScreenSavingOn judges the settings, IdleSchedule
// turns an idle time into a start or a wait, and SettingsWatch tells whether the files changed
// since it was last asked. Idle times are passed in as plain numbers, so no test has to sit
// through a timeout. The schedule's steps and the watch's cases run in order on one object, and
// later ones rely on what earlier ones left behind.
TEST(idle_schedule, OnlyScreenSavingOnWithATimeoutStartsASaver) {
  struct Case {
    IdleSettings settings;
    bool on;
  };
  // The inner braces fill IdleSettings by position: active, timeout in seconds, saver value. One
  // second is the smallest timeout that counts.
  const Case cases[] = {
      {{true, 60, "kovashow.scr"}, true},
      {{true, 1, "kovashow.scr"}, true},
      {{true, 0, "kovashow.scr"}, false},  // ScreenSaveTimeOut=0: never
      {{false, 60, "kovashow.scr"}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenSavingOn(c.settings), c.on)
        << c.settings.active << ", " << c.settings.timeout_seconds << " s";
  }
}

TEST(idle_schedule, ASaverStartsOncePerStretchWithoutInput) {
  struct Step {
    const char* what;
    std::uint64_t idle_ms;
    bool start;
    int wait_ms;
    // Runs after the step's checks and tells the schedule how long input had been absent when the
    // saver ended.
    std::function<void(IdleSchedule&)> then = [](IdleSchedule&) {};
  };
  // The timeout is 60 s, or 60000 ms, and a wait is what remains of it: 60000 - 59000 = 1000. The
  // first saver ends at 75000 ms idle, so 76000 and 200000 belong to the same stretch and only
  // lead to another look later. A drop to 400 means that input came, and the wait is 60000 - 400 =
  // 59600. The second saver ends at 300, already after input, so the next wait is 59700 at once.
  const std::vector<Step> steps = {
      {"a second before the timeout", 59'000, false, 1000},
      {"at the timeout", 60'000, true, 0,
       [](IdleSchedule& s) { s.SaverEnded(75'000); }},  // ended with no input since
      {"no input since the saver ended", 76'000, false, IdleSchedule::kInputLookMs},
      {"still none", 200'000, false, IdleSchedule::kInputLookMs},
      {"input came", 400, false, 59'600},
      {"the timeout again", 60'000, true, 0,
       [](IdleSchedule& s) { s.SaverEnded(300); }},  // ended by input
      {"input ended it", 300, false, 59'700},
      {"and the timeout once more", 61'000, true, 0},
  };
  IdleSchedule schedule(60);
  for (const Step& step : steps) {
    const IdleSchedule::Step next = schedule.Next(step.idle_ms);
    EXPECT_EQ(next.start_saver, step.start) << step.what;
    // The wait is compared only where no saver starts; the 0 in the starting rows is a filler.
    if (!step.start) {
      EXPECT_EQ(next.wait_ms, step.wait_ms) << step.what;
    }
    step.then(schedule);
  }
}

class idle_settings_watch : public TempWindowsDirectory {};

TEST_F(idle_settings_watch, EveryWayOfWritingASettingsFileIsNoticed) {
  WriteFile("win.ini", "[Windows]\nScreenSaveActive=0\n");
  // The watch begins after the file was written, so that writing does not count as a change.
  SettingsWatch watch(dir_.string());
  ASSERT_GE(watch.fd(), 0);
  EXPECT_FALSE(watch.take_changes()) << "nothing changed yet";
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The order matters: the removal needs the win.ini that the move before it left in place.
  const Case cases[] = {
      {"written in place", [&] { WriteFile("win.ini", "[Windows]\nScreenSaveActive=1\n"); }},
      // The file written first makes its own events; only the rename's are left to tell.
      {"replaced by a file renamed over it, as the platform saves",
       [&] {
         WriteFile(".win.ini.new", "[Windows]\nScreenSaveActive=0\n");
         watch.take_changes();
         fs::rename(dir_ / ".win.ini.new", dir_ / "win.ini");
       }},
      {"moved in from another folder",
       [&] {
         // The other folder lies inside the watched directory, so making it may count as a change
         // by itself; the call below takes that away before the move.
         WriteFile("elsewhere/win.ini", "[Windows]\nScreenSaveActive=1\n");
         watch.take_changes();
         fs::rename(dir_ / "elsewhere" / "win.ini", dir_ / "win.ini");
       }},
      {"removed", [&] { fs::remove(dir_ / "win.ini"); }},
      {"created", [&] { WriteFile("system.ini", "[boot]\n"); }},
  };
  for (const Case& c : cases) {
    c.change();
    // Nothing waits between the change and the question, so the notice must be ready as soon as
    // the changing call has returned.
    EXPECT_TRUE(watch.take_changes()) << c.what;
    EXPECT_FALSE(watch.take_changes()) << c.what << ": taken once";
  }
}

}  // namespace
