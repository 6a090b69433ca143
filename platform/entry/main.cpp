// The program entry: picks the screen, registers the module's resources, works out whether
// another saver runs, and hands the command line to the module's main routine.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <string>
#include <vector>

#include "platform/entry/environment_settings.h"
#include "platform/entry/instance_lock.h"
#include "platform/entry/tick_observer.h"
#include "platform/headless/headless_screen.h"
#include "platform/kernel.h"
#include "platform/module.h"
#include "platform/resources.h"
#include "platform/screen/desktop_screen.h"
#include "platform/user/user_extras.h"

namespace {

// What the module sees as the other instance's handle; any non-zero value does.
constexpr HINSTANCE kPreviousInstance = 0x7F00;

void PrintUsage() {
  std::puts(
      "usage: kovashow [/s | /c]\n"
      "\n"
      "  /s   run the screen saver (also -s or s)\n"
      "  /c   set the screen saver up, owned by the active window (also -c or c)\n"
      "  anything else sets it up without an owner\n"
      "\n"
      "Environment:\n"
      "  KOVASHOW_SCREEN=WIDTHxHEIGHT    run on a headless screen of that size\n"
      "  KOVASHOW_SNAPSHOTS=DIR          headless: write DIR/tick-0001.png, ... after each slide\n"
      "  KOVASHOW_TICKS=N                headless: end with a key press after N slides\n"
      "  KOVASHOW_WINDOWED=WIDTHxHEIGHT  on the desktop: run in a window of that size\n"
      "  XSCREENSAVER_WINDOW=ID          on an X display: draw into the window of that id (decimal\n"
      "                                  or 0x-hexadecimal) set by a screen-saver host; wins\n"
      "                                  over KOVASHOW_WINDOWED");
}

const char* Lookup(const char* name) { return std::getenv(name); }

std::string JoinArguments(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command_line = JoinArguments(argc, argv);
  if (command_line == "--help") {
    PrintUsage();
    return 0;
  }
  EnvironmentSettings settings;
  std::string error;
  if (!ReadEnvironmentSettings(Lookup, settings, error)) {
    std::fprintf(stderr, "kovashow: %s\n", error.c_str());
    return 2;
  }

  if (!settings.snapshot_directory.empty()) {
    std::error_code failure;
    std::filesystem::create_directories(settings.snapshot_directory, failure);
    if (failure) {
      std::fprintf(stderr, "kovashow: KOVASHOW_SNAPSHOTS=%s: %s\n",
                   settings.snapshot_directory.c_str(), failure.message().c_str());
      return 2;
    }
  }

  std::unique_ptr<Screen> screen;
  HeadlessScreen* headless = nullptr;
  if (settings.headless_width) {
    auto made = std::make_unique<HeadlessScreen>(*settings.headless_width,
                                                 *settings.headless_height);
    headless = made.get();
    screen = std::move(made);
  } else {
    const DesktopUse use =
        ModuleRunsFullScreen(command_line.c_str()) ? DesktopUse::Saver : DesktopUse::Dialogs;
    screen = CreateDesktopScreen(use, error);
    if (!screen) {
      std::fprintf(stderr, "kovashow: %s\n", error.c_str());
      return 1;
    }
  }
  InstallScreen(screen.get());

  HINSTANCE instance = RegisterModule(ModuleResourceTable());

  std::vector<char> windows_directory(1024, '\0');
  UINT length = GetWindowsDirectory(windows_directory.data(),
                                    static_cast<UINT>(windows_directory.size()));
  std::unique_ptr<InstanceLock> lock;
  if (length > 0 && length < windows_directory.size()) {
    lock = std::make_unique<InstanceLock>(std::string(windows_directory.data(), length));
  }
  HINSTANCE previous = (lock && lock->another_instance_runs()) ? kPreviousInstance : 0;

  std::unique_ptr<TickObserver> ticks;
  if (headless && (!settings.snapshot_directory.empty() || settings.tick_limit != 0)) {
    ticks = std::make_unique<TickObserver>(*headless, settings.snapshot_directory,
                                           settings.tick_limit);
    SetDispatchObserver([observer = ticks.get()](const MSG& msg) {
      observer->after_dispatch(msg);
    });
  }

  std::vector<char> line(command_line.begin(), command_line.end());
  line.push_back('\0');
  INT exit_code = WinMain(instance, previous, line.data(), SW_SHOWNORMAL);

  SetDispatchObserver(nullptr);
  InstallScreen(nullptr);
  return exit_code;
}
