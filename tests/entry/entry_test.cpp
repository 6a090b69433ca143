// The program entry's parts: its environment settings, a host's command lines, the lock that
// tells a second saver that one runs, and the tick observer's snapshots, closing key press and
// end of a run that the key did not end.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>

#include "platform/entry/environment_settings.h"
#include "platform/entry/host_command_line.h"
#include "platform/entry/instance_lock.h"
#include "platform/entry/tick_observer.h"
#include "platform/user.h"
#include "platform/user/user_extras.h"
#include "tests/support/headless_session.h"
#include "tests/support/message_log.h"

namespace {

// Checks the entry's parts without a real environment or desktop. The settings cases fill this
// map, which FakeLookup serves in place of the process environment. The lock and the observer work
// in a directory that entry_files creates for the running test. The observer tests pump a headless
// session and hand over dispatched messages through a dispatch observer, which has to be removed
// before the objects it refers to go away.
std::map<std::string, std::string> environment;

// Answers as getenv does, with null for a name that is not set. The pointer leads into the map's
// own string, so it holds until the map is next changed.
const char* FakeLookup(const char* name) {
  auto it = environment.find(name);
  return it == environment.end() ? nullptr : it->second.c_str();
}

struct EnvironmentCase {
  const char* name;
  std::map<std::string, std::string> variables;
  bool valid;
  // The expected size; 0 stands for a setting left unset, as the test reads both through
  // value_or(0).
  int width, height;
  unsigned long ticks;
  // Test listings show the case's name rather than its bytes.
  friend void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.name; }
};

class entry_environment : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(entry_environment, SettingsAreReadOrRefusedWithTheVariablesName) {
  const EnvironmentCase& c = GetParam();
  // Assigning the whole map drops the variables of the case before.
  environment = c.variables;
  EnvironmentSettings settings;
  std::string error;
  ASSERT_EQ(ReadEnvironmentSettings(FakeLookup, settings, error), c.valid) << error;
  if (!c.valid) {
    // The shared prefix is enough to show that the message names a variable. The numbers of a
    // refused case are not compared, so their zeros in the table mean nothing.
    EXPECT_NE(error.find("KOVASHOW_"), std::string::npos) << error;
    return;
  }
  EXPECT_EQ(settings.headless_width.value_or(0), c.width);
  EXPECT_EQ(settings.headless_height.value_or(0), c.height);
  EXPECT_EQ(settings.tick_limit, c.ticks);
}

// Near misses sit beside the accepted forms: a capital X separates the numbers as well as a small
// one, but a trailing space or a zero refuses the setting.
INSTANTIATE_TEST_SUITE_P(
    Cases, entry_environment,
    ::testing::Values(
        EnvironmentCase{"Nothing", {}, true, 0, 0, 0},
        EnvironmentCase{"Headless", {{"KOVASHOW_SCREEN", "1024x768"}}, true, 1024, 768, 0},
        EnvironmentCase{"HeadlessWithTicks",
                        {{"KOVASHOW_SCREEN", "640X480"}, {"KOVASHOW_TICKS", "12"}},
                        true, 640, 480, 12},
        EnvironmentCase{"NoHeight", {{"KOVASHOW_SCREEN", "1024x"}}, false, 0, 0, 0},
        EnvironmentCase{"Trailing", {{"KOVASHOW_SCREEN", "1024x768 "}}, false, 0, 0, 0},
        EnvironmentCase{"ZeroWidth", {{"KOVASHOW_SCREEN", "0x768"}}, false, 0, 0, 0},
        EnvironmentCase{"TooLarge", {{"KOVASHOW_SCREEN", "40000x768"}}, false, 0, 0, 0},
        EnvironmentCase{"ZeroTicks",
                        {{"KOVASHOW_SCREEN", "10x10"}, {"KOVASHOW_TICKS", "0"}},
                        false, 0, 0, 0},
        EnvironmentCase{"TicksNotANumber",
                        {{"KOVASHOW_SCREEN", "10x10"}, {"KOVASHOW_TICKS", "3s"}},
                        false, 0, 0, 0},
        EnvironmentCase{"SnapshotsWithoutHeadless", {{"KOVASHOW_SNAPSHOTS", "/tmp"}}, false, 0,
                        0, 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

class entry_files : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps the lock and snapshots of one test apart from those of
    // another.
    directory = std::filesystem::temp_directory_path() /
                ("user_entry_" + std::string(::testing::UnitTest::GetInstance()
                                                 ->current_test_info()
                                                 ->name()));
    // A run that was cut short may have left files here, and an old snapshot would satisfy the
    // checks for existence.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
  }
  void TearDown() override { std::filesystem::remove_all(directory); }
  std::filesystem::path directory;
};

// Only a command line of the host's options runs the saver in its window; anything else, near
// misses included, stays the module's own command line.
TEST(entry_host, OnlyTheHostsOptionsNameItsWindow) {
  struct Case {
    const char* line;
    bool root;
    const char* window_id;
  };
  for (const Case& c : {Case{"--root", true, ""}, Case{"--window-id 0x2a00007", false, "0x2a00007"},
                        Case{"--root --window-id 7", true, "7"},
                        Case{"--window-id 7 --root", true, "7"}}) {
    std::optional<HostWindow> host = ReadHostCommandLine(c.line);
    ASSERT_TRUE(host) << c.line;
    EXPECT_EQ(host->root, c.root) << c.line;
    EXPECT_EQ(host->window_id, c.window_id) << c.line;
  }
  // One flaw refuses the whole line: a trailing space, a doubled blank, a repeated option or a
  // word left over is not skipped to save the rest.
  for (const char* line : {"", "/s", "-root", "--ROOT", "--root ", "--root --root", "--window-id",
                           "--window-id  7", "--window-id 7 8", "--window-id 7 --window-id 8",
                           "/s --root"}) {
    EXPECT_FALSE(ReadHostCommandLine(line)) << "[" << line << "]";
  }
}

// With a key that ends nothing (a prompt took it), the tick after the limit is the run's last:
// its snapshot is written and overran() tells the entry to end the run.
TEST_F(entry_files, TickObserverOverrunsWhenTheKeyDoesNotEndTheRun) {
  HeadlessSession session(64, 48);
  ASSERT_NE(RegisterLoggedClass(), 0);
  HWND w = CreateLoggedPopup(RECT{0, 0, 64, 48});
  TickObserver observer(session.screen(), directory.string(), 2);
  unsigned long overran_at = 0;
  SetDispatchObserver([&](const MSG& msg) {
    observer.after_dispatch(msg);
    // Keeps the tick at which overran() first turned true; later messages find overran_at set and
    // leave it alone.
    if (observer.overran() && overran_at == 0) overran_at = observer.ticks();
  });
  SetTimer(w, 200, 1000, nullptr);
  // Long enough for ticks beyond the third, so the 3 below is the moment of overrunning and not
  // merely the last tick of the session.
  session.run_for(5'500);
  // The lambda holds references to locals of this test, so it must not stay installed after they
  // are gone.
  SetDispatchObserver(nullptr);
  EXPECT_TRUE(IsWindow(w)) << "nothing answered the key";
  // The limit is 2: the key goes out at tick 2, nothing closes the window, and tick 3 is the one
  // that overruns.
  EXPECT_EQ(overran_at, 3u);
  EXPECT_TRUE(std::filesystem::exists(directory / "tick-0003.png"));
}

TEST_F(entry_files, SecondInstanceSeesTheFirstUntilItEnds) {
  // Held by pointer so that the test can end this instance at a moment of its choosing.
  auto first = std::make_unique<InstanceLock>(directory.string());
  EXPECT_FALSE(first->another_instance_runs());
  {
    InstanceLock second(directory.string());
    EXPECT_TRUE(second.another_instance_runs());
  }
  EXPECT_TRUE(InstanceLock(directory.string()).another_instance_runs())
      << "the first still holds it after the second ended";
  first.reset();
  EXPECT_FALSE(InstanceLock(directory.string()).another_instance_runs());
  // A directory that does not exist counts as no other instance, so a lock that cannot be made
  // does not pass for a running saver.
  EXPECT_FALSE(InstanceLock((directory / "missing").string()).another_instance_runs());
}

TEST_F(entry_files, TickObserverSnapshotsEachTickAndPressesAKeyAtTheLimit) {
  HeadlessSession session(64, 48);
  ASSERT_NE(RegisterLoggedClass(), 0);
  HWND w = CreateLoggedPopup(RECT{0, 0, 64, 48});
  HWND child = CreateWindowEx(0, "logged", "", WS_CHILD | WS_VISIBLE, 0, 0, 8, 8, w, 1, 0,
                              nullptr);
  TickObserver observer(session.screen(), directory.string(), 3);
  SetDispatchObserver([&](const MSG& msg) { observer.after_dispatch(msg); });
  SetTimer(w, 200, 1000, nullptr);
  // It fires twice as often as the slide timer, so counting it would reach the limit of 3 early
  // and upset the snapshot numbers.
  SetTimer(child, 9, 500, nullptr);  // a child's timer is no slide tick
  // Stands in for a saver that ends on a key. WM_CLOSE is posted, so it is handled after the key
  // message has returned.
  Log().answers[{w, WM_KEYDOWN}] = [](HWND window, WPARAM, LPARAM) -> LRESULT {
    PostMessage(window, WM_CLOSE, 0, 0);
    return 0;
  };
  session.run_for(10'000);
  SetDispatchObserver(nullptr);
  EXPECT_EQ(observer.ticks(), 3u);
  EXPECT_FALSE(IsWindow(w)) << "the key press after the third tick closed it";
  for (const char* name : {"tick-0001.png", "tick-0002.png", "tick-0003.png"}) {
    EXPECT_TRUE(std::filesystem::exists(directory / name)) << name;
  }
  // The session runs well past a fourth period, so this file would exist if the ticks had gone on
  // after the key.
  EXPECT_FALSE(std::filesystem::exists(directory / "tick-0004.png"));
}

}  // namespace
