// Who holds a file's flock lock, as /proc/locks tells it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/idle/lock_holder.h"

namespace {

namespace fs = std::filesystem;

// Follows one file from missing to unlocked, locked and released, and asks FlockHolder afresh at
// each stage. The test takes the lock itself, so the expected holder is its own process.
TEST(idle_lock_holder, NamesTheProcessThatHoldsTheLockOfThatFileOnly) {
  const fs::path directory =
      fs::temp_directory_path() / ("lock_holder." + std::to_string(getpid()));
  fs::create_directories(directory);
  const fs::path locked = directory / "locked", other = directory / "other";
  std::ofstream(locked).flush();
  std::ofstream(other).flush();

  EXPECT_FALSE(FlockHolder((directory / "missing").string()));
  EXPECT_FALSE(FlockHolder(locked.string())) << "nobody holds it yet";

  // flock asks for no write access, so a read-only descriptor can take the exclusive lock.
  const int fd = open(locked.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  const std::optional<LockHolder> holder = FlockHolder(locked.string());
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->pid, getpid());
  // Ties the test to a program whose command line contains "idle_tests".
  EXPECT_NE(holder->command_line.find("idle_tests"), std::string::npos) << holder->command_line;
  EXPECT_EQ(DescribeHolder(*holder), "process " + std::to_string(getpid()) + " (" +
                                         holder->command_line + ")");
  // Has to be asked while the first file is still locked, or it would show nothing.
  EXPECT_FALSE(FlockHolder(other.string())) << "another file of the same directory";

  // The lock belongs to the open file, and this is its only descriptor, so closing it releases the
  // lock.
  close(fd);
  EXPECT_FALSE(FlockHolder(locked.string())) << "closing gave the lock back";
  fs::remove_all(directory);
}

}  // namespace
