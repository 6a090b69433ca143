// The program entry: works out whether another saver runs, picks the screen, registers the
// module's resources, and hands the command line to the module's main routine.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <string>
#include <vector>

#include "platform/entry/environment_settings.h"
#include "platform/entry/host_command_line.h"
#include "platform/entry/instance_lock.h"
#include "platform/entry/screen_choice.h"
#include "platform/entry/tick_observer.h"
#include "platform/headless/headless_screen.h"
#include "platform/kernel.h"
#include "platform/kernel/windows_directory.h"
#include "platform/module.h"
#include "platform/resources.h"
#include "platform/screen/desktop_screen.h"
#include "platform/user/user_extras.h"

namespace {

// What the module sees as the other instance's handle; any non-zero value does.
constexpr HINSTANCE kPreviousInstance = 0x7F00;

// A headless run whose key press at KOVASHOW_TICKS did not end it.
constexpr int kTicksOverrunExit = 3;

// The screen a second saver gets: it makes no window, so nothing may reach the display (a
// full-screen window there would take the focus and the grabs from the saver that runs).
constexpr int kUnusedScreenSide = 1;

void PrintUsage() {
  std::puts(
      "usage: kovashow [/s | /c | --root | --window-id ID]\n"
      "\n"
      "  /s              run the screen saver (also -s or s)\n"
      "  /c              set the screen saver up, owned by the active window (also -c or c)\n"
      "  --root          run the screen saver in XSCREENSAVER_WINDOW, else the root window\n"
      "  --window-id ID  run the screen saver in the X window ID (decimal or 0x-hexadecimal)\n"
      "  anything else sets it up without an owner\n"
      "\n"
      "Environment:\n"
      "  KOVASHOW_SCREEN=WIDTHxHEIGHT    run on a headless screen of that size\n"
      "  KOVASHOW_SNAPSHOTS=DIR          headless: write DIR/tick-0001.png, ... after each slide\n"
      "  KOVASHOW_TICKS=N                headless: end with a key press after N slides; a run\n"
      "                                  that goes on after it ends at the next, with code 3\n"
      "  KOVASHOW_WINDOWED=WIDTHxHEIGHT  on the desktop: run in a window of that size\n"
      "  KOVASHOW_DESKTOP=x11|wayland    the desktop to show the saver on when both are there\n"
      "                                  (default: Wayland when WAYLAND_DISPLAY is set)\n"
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

// KOVASHOW_SNAPSHOTS's folder, made when missing; false, said on standard error, when it
// cannot be.
bool MakeSnapshotDirectory(const std::string& directory) {
  if (directory.empty()) return true;
  std::error_code failure;
  std::filesystem::create_directories(directory, failure);
  if (!failure) return true;
  std::fprintf(stderr, "kovashow: KOVASHOW_SNAPSHOTS=%s: %s\n", directory.c_str(),
               failure.message().c_str());
  return false;
}

// The instance lock of the Windows directory, taken before anything reaches the display so
// that a second saver knows it is one. Null without a Windows directory.
std::unique_ptr<InstanceLock> TakeInstanceLock() {
  const std::string windows_directory = WindowsDirectoryPath();
  if (windows_directory.empty()) return nullptr;
  return std::make_unique<InstanceLock>(windows_directory);
}

// The screen the module runs on: headless when KOVASHOW_SCREEN asks, an unused one for a second
// saver, else the desktop's. On failure null, with the program's exit code in `exit_code`.
struct OpenedScreen {
  std::unique_ptr<Screen> screen;
  HeadlessScreen* headless = nullptr;  // the same screen, when it is headless
  int exit_code = 0;
};

OpenedScreen OpenScreen(const EnvironmentSettings& settings, bool full_screen, bool another_runs,
                        const std::optional<HostWindow>& host, HINSTANCE instance) {
  OpenedScreen opened;
  if (settings.headless_width) {
    auto made = std::make_unique<HeadlessScreen>(*settings.headless_width,
                                                 *settings.headless_height);
    opened.headless = made.get();
    opened.screen = std::move(made);
  } else if (full_screen && another_runs) {
    opened.screen = std::make_unique<HeadlessScreen>(kUnusedScreenSide, kUnusedScreenSide);
  } else {
    const DesktopUse use = full_screen ? DesktopUse::Saver : DesktopUse::Dialogs;
    ScreenChoice choice = ChooseDesktopScreen(use, host.value_or(HostWindow{}),
                                              full_screen && ModuleAsksForPassword(instance));
    if (!choice.screen) {
      std::fprintf(stderr, "kovashow: %s\n", choice.error.c_str());
      opened.exit_code = choice.exit_code;
    }
    opened.screen = std::move(choice.screen);
  }
  return opened;
}

// On a headless screen with KOVASHOW_SNAPSHOTS or KOVASHOW_TICKS: the observer that writes the
// snapshots and presses the key, watching every message dispatched. Null otherwise.
std::unique_ptr<TickObserver> ObserveTicks(HeadlessScreen* headless,
                                           const EnvironmentSettings& settings) {
  if (!headless || (settings.snapshot_directory.empty() && settings.tick_limit == 0)) {
    return nullptr;
  }
  auto ticks = std::make_unique<TickObserver>(*headless, settings.snapshot_directory,
                                              settings.tick_limit);
  SetDispatchObserver([observer = ticks.get(), limit = settings.tick_limit](const MSG& msg) {
    observer->after_dispatch(msg);
    if (observer->overran()) {
      // Whatever is open (a password prompt nobody answers) the virtual clock would run the
      // slide timer for ever.
      std::fprintf(stderr,
                   "kovashow: KOVASHOW_TICKS=%lu: the show went on after the key press "
                   "(a dialog is open); ending the run\n",
                   limit);
      std::exit(kTicksOverrunExit);
    }
  });
  return ticks;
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
  if (!MakeSnapshotDirectory(settings.snapshot_directory)) return 2;

  // A host's command line runs the saver, drawing into the host's window.
  const std::optional<HostWindow> host = ReadHostCommandLine(command_line);
  if (host) command_line = "/s";
  const bool full_screen = ModuleRunsFullScreen(command_line.c_str()) != FALSE;

  const std::unique_ptr<InstanceLock> lock = TakeInstanceLock();
  const bool another_runs = lock && lock->another_instance_runs();
  if (full_screen && another_runs) {
    std::fprintf(stderr, "kovashow: another saver runs on %s; this one steps aside\n",
                 WindowsDirectoryPath().c_str());
  }
  // The first picture unpacks while the screen starts.
  if (!another_runs) ModuleStartsUp(command_line.c_str());

  HINSTANCE instance = RegisterModule(ModuleResourceTable());
  OpenedScreen opened = OpenScreen(settings, full_screen, another_runs, host, instance);
  if (!opened.screen) return opened.exit_code;
  InstallScreen(opened.screen.get());
  PaintDesktop();
  const std::unique_ptr<TickObserver> ticks = ObserveTicks(opened.headless, settings);

  std::vector<char> line(command_line.begin(), command_line.end());
  line.push_back('\0');
  const HINSTANCE previous = another_runs ? kPreviousInstance : 0;
  INT exit_code = WinMain(instance, previous, line.data(), SW_SHOWNORMAL);

  SetDispatchObserver(nullptr);
  InstallScreen(nullptr);
  return exit_code;
}
