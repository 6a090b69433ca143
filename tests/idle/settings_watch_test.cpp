// The notice that the Windows directory's files changed, also after the directory itself was
// deleted or moved away and made again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/idle/settings_watch.h"

namespace {

namespace fs = std::filesystem;

// Puts the watched directory one level below a root of the test's own, so that it can be deleted,
// renamed and made again while its parent stays. The tests ask take_changes right after each step;
// a true answer uses up the notice, so the next one must come from a later step.
class idle_directory_watch : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("settings_watch." + std::to_string(getpid()) + "." +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    directory_ = root_ / "kovashow";
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const fs::path& file) { std::ofstream(file) << "[Windows]\nScreenSaveActive=1\n"; }

  fs::path root_;
  fs::path directory_;
};

TEST_F(idle_directory_watch, SeesWritesAgainOnceTheDirectoryIsMadeAgain) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> take_away;
  };
  // Works on a copy, as concat changes the path it is called on. The result, "kovashow.old", is a
  // sibling and so lies outside the watched directory.
  const fs::path moved = fs::path(directory_).concat(".old");
  for (const Case& c : {
           Case{"deleted", [](const fs::path& d) { fs::remove_all(d); }},
           Case{"moved away", [&](const fs::path& d) { fs::rename(d, moved); }},
       }) {
    SCOPED_TRACE(c.name);
    // Does nothing in the first round, where SetUp made the directory; the second round needs it,
    // as the first ends by removing it.
    fs::create_directories(directory_);
    SettingsWatch watch(directory_.string());
    ASSERT_GE(watch.fd(), 0);
    EXPECT_FALSE(watch.take_changes());
    Write(directory_ / "win.ini");
    EXPECT_TRUE(watch.take_changes());

    c.take_away(directory_);
    EXPECT_TRUE(watch.take_changes()) << "the settings went with the directory";
    // True only in the round that moves the directory. A renamed directory is still the same one
    // to the file system, so a watch that stayed attached to it would report this write.
    if (fs::exists(moved)) {
      Write(moved / "win.ini");
      EXPECT_FALSE(watch.take_changes()) << "the moved directory no longer holds the settings";
    }
    fs::create_directories(directory_);
    // The making is a change of its own and is taken here, so that the next true can only come
    // from the write.
    EXPECT_TRUE(watch.take_changes());
    Write(directory_ / "win.ini");
    EXPECT_TRUE(watch.take_changes()) << "a write into the directory made again";
    EXPECT_FALSE(watch.take_changes());
    fs::remove_all(directory_);
    // Removing a path that does not exist is no error, so this suits the round that deleted the
    // directory too.
    fs::remove_all(moved);
  }
}

TEST_F(idle_directory_watch, ADirectoryMissingAtTheStartIsWatchedOnceMade) {
  // Undoes what SetUp made, but leaves the root in place as the parent.
  fs::remove_all(directory_);
  SettingsWatch watch(directory_.string());
  fs::create_directories(directory_);
  EXPECT_TRUE(watch.take_changes());
  // Noticing the new directory from its parent is not enough here: a write inside it shows only if
  // the watch has moved on to the directory itself.
  Write(directory_ / "system.ini");
  EXPECT_TRUE(watch.take_changes());
}

}  // namespace
