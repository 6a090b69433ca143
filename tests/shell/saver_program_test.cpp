// The kovashow program itself on a headless screen: one saver per user and Windows directory,
// and a run that ends with the key press KOVASHOW_TICKS asks for.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/entry/instance_lock.h"
#include "tests/support/saver_world.h"

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
  int exit_code = -1;
  int snapshots = 0;
};

// Runs `kovashow /s` on a 160 x 120 headless screen for three ticks, in the world's Windows
// directory (the environment carries it), and counts the snapshots it wrote.
ProgramRun RunSaverProgram(SaverWorld& world) {
  const fs::path snapshots = world.windows_directory() / "snapshots";
  fs::create_directories(snapshots);
  const std::string command = "KOVASHOW_SCREEN=160x120 KOVASHOW_TICKS=3 KOVASHOW_SNAPSHOTS='" +
                              snapshots.string() + "' '" KOVASHOW_PROGRAM "' /s >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ProgramRun run;
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  for (const auto& entry : fs::directory_iterator(snapshots)) {
    if (entry.path().extension() == ".png") ++run.snapshots;
  }
  return run;
}

TEST(saver_program, OneSaverAtATimeASecondEndsAtOnceWithCodeZero) {
  for (const bool another_runs : {false, true}) {
    SaverWorld world(64, 48);
    world.write_catalogue({Picture("a", "Alpha", SolidPicture(8, 8, kRed)),
                           Picture("b", "Bravo", SolidPicture(8, 8, kBlue))});
    world.write_settings({.speed = 5});
    // A saver that runs holds the lock of its Windows directory.
    std::unique_ptr<InstanceLock> running;
    if (another_runs) running = std::make_unique<InstanceLock>(world.windows_directory().string());
    const ProgramRun run = RunSaverProgram(world);
    EXPECT_EQ(run.exit_code, 0) << "another saver runs: " << another_runs;
    EXPECT_EQ(run.snapshots, another_runs ? 0 : 3) << "another saver runs: " << another_runs;
  }
}

}  // namespace
