// The kovashow program itself on a headless screen: one saver per user and Windows directory,
// and a run that ends with the key press KOVASHOW_TICKS asks for.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/entry/instance_lock.h"
#include "tests/support/saver_world.h"

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
  int exit_code = -1;
  int snapshots = 0;
  std::string errors;  // what it wrote on standard error
};

// Runs `kovashow /s` on a 160 x 120 headless screen for `ticks` ticks, in the world's Windows
// directory (the environment carries it), and counts the snapshots it wrote.
ProgramRun RunSaverProgram(SaverWorld& world, int ticks = 3) {
  const fs::path snapshots = world.windows_directory() / "snapshots";
  const fs::path errors = world.windows_directory() / "errors.txt";
  fs::create_directories(snapshots);
  const std::string command = "KOVASHOW_SCREEN=160x120 KOVASHOW_TICKS=" + std::to_string(ticks) +
                              " KOVASHOW_SNAPSHOTS='" + snapshots.string() +
                              "' '" KOVASHOW_PROGRAM "' /s >/dev/null 2>'" + errors.string() + "'";
  const int status = std::system(command.c_str());
  ProgramRun run;
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  for (const auto& entry : fs::directory_iterator(snapshots)) {
    if (entry.path().extension() == ".png") ++run.snapshots;
  }
  std::ifstream in(errors);
  for (std::string line; std::getline(in, line);) run.errors += line + "\n";
  return run;
}

TEST(shell_program, OneSaverAtATimeASecondEndsAtOnceWithCodeZero) {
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

// With protection on, the scripted key opens the password prompt and nobody answers it: the
// run still ends, at the tick after the key, with a line saying why and an exit code of its own
// (and the last snapshot shows the prompt that kept it going).
TEST(shell_program, AHeadlessRunThatTheKeyDoesNotEndStopsAtTheNextTick) {
  SaverWorld world(64, 48);
  world.write_catalogue({Picture("a", "Alpha", SolidPicture(8, 8, kRed))});
  world.write_settings({.speed = 5, .password_protected = 1});
  const ProgramRun run = RunSaverProgram(world, 2);
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.snapshots, 3);
  EXPECT_EQ(run.errors,
            "kovashow: KOVASHOW_TICKS=2: the show went on after the key press (a dialog is "
            "open); ending the run\n");
  const fs::path shots = world.windows_directory() / "snapshots";
  EXPECT_NE(fs::file_size(shots / "tick-0002.png"), fs::file_size(shots / "tick-0003.png"))
      << "the prompt is on the last snapshot";
}

}  // namespace
