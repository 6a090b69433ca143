// kovashow-idle: the part of the platform that starts the current screen saver. While
// ScreenSaveActive is 1 it starts the saver SCRNSAVE.EXE names with "/s" once the desktop (the
// Wayland compositor or the X server, see IdleSource) has seen no input for ScreenSaveTimeOut
// seconds, waits for it to end, and counts again from the next input. It sleeps in poll()
// between checks: it wakes when the timeout can next be due, when a file of the Windows
// directory changes (then it reads the settings afresh), and, only after a saver that ended
// with no input since, once a second until input comes. On Wayland the compositor's
// notifications wake it instead: as the timeout passes and as input comes after it.
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/idle/idle_settings.h"
#include "platform/idle/settings_watch.h"
#include "platform/idle/idle_source.h"
#include "platform/kernel/windows_directory.h"

extern char** environ;

namespace {

// How often a saver that ended with no input since looks for the next input.
constexpr int kInputLookMs = 1000;

void PrintUsage() {
  std::puts(
      "usage: kovashow-idle\n"
      "\n"
      "Starts the current screen saver after a time without input, as the system did: while\n"
      "ScreenSaveActive=1 in section [Windows] of win.ini, after ScreenSaveTimeOut seconds\n"
      "without a key or pointer input it runs the saver that SCRNSAVE.EXE in section [Boot] of\n"
      "system.ini names, with /s. The saver named kovashow.scr is the program kovashow beside\n"
      "kovashow-idle. The files are read from the Windows directory ($KOVASHOW_WINDIR, else\n"
      "$XDG_CONFIG_HOME/kovashow or ~/.config/kovashow) and again whenever one changes.");
}

std::string OwnDirectory() {
  std::error_code failure;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
  return failure ? std::string(".") : self.parent_path().string();
}

// Runs `program` with "/s" and waits for it to end.
void RunSaver(const std::string& program) {
  const std::string name = std::filesystem::path(program).filename().string();
  char saver_switch[] = "/s";
  std::vector<char> argument0(name.begin(), name.end());
  argument0.push_back('\0');
  char* arguments[] = {argument0.data(), saver_switch, nullptr};
  pid_t child = 0;
  if (const int failure = posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ);
      failure != 0) {
    std::fprintf(stderr, "kovashow-idle: cannot start %s: %s\n", program.c_str(),
                 std::strerror(failure));
    return;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

// What the settings say is to be started, or empty; says once why nothing will start.
std::string SaverToStart(const IdleSettings& settings, const std::string& own_directory) {
  if (!settings.active || settings.timeout_seconds == 0) return "";
  const std::string program = SaverProgram(settings.saver_value, own_directory);
  if (program.empty()) {
    std::fprintf(stderr,
                 "kovashow-idle: SCRNSAVE.EXE=\"%s\" in system.ini names no saver program in "
                 "%s; none will start\n",
                 settings.saver_value.c_str(), own_directory.c_str());
  }
  return program;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    PrintUsage();
    return 0;
  }
  if (argc != 1) {
    std::fprintf(stderr, "kovashow-idle: takes no arguments (see kovashow-idle --help)\n");
    return 2;
  }
  std::string error;
  const std::unique_ptr<IdleSource> idle = OpenIdleSource(error);
  if (!idle) {
    std::fprintf(stderr, "kovashow-idle: %s\n", error.c_str());
    return 1;
  }
  const std::string own_directory = OwnDirectory();
  const std::string windows_directory = WindowsDirectoryPath();
  if (windows_directory.empty()) {
    std::fprintf(stderr, "kovashow-idle: there is no Windows directory (no home directory?)\n");
    return 1;
  }
  SettingsWatch watch(windows_directory);

  IdleSettings settings = ReadIdleSettings();
  std::string saver = SaverToStart(settings, own_directory);
  // False after a saver that ended with no input since: the next input arms it again.
  bool armed = true;
  for (;;) {
    int wait_ms = -1;  // nothing to start: only a change of the settings can wake it
    if (!saver.empty()) {
      const std::uint64_t timeout_ms = std::uint64_t{settings.timeout_seconds} * 1000;
      idle->watch_for(timeout_ms);
      const std::uint64_t idle_ms = idle->idle_ms();
      if (!armed && idle_ms < timeout_ms) armed = true;
      if (armed && idle_ms >= timeout_ms) {
        RunSaver(saver);
        armed = idle->idle_ms() < timeout_ms;
        continue;
      }
      wait_ms = armed ? static_cast<int>(std::min<std::uint64_t>(timeout_ms - idle_ms, INT_MAX))
                      : kInputLookMs;
      // A source that notifies wakes the loop itself when the timeout passes or input comes.
      if (idle->notifies()) wait_ms = -1;
    }
    pollfd watched[2] = {{idle->fd(), POLLIN, 0}, {watch.fd(), POLLIN, 0}};
    if (poll(watched, 2, wait_ms) < 0 && errno != EINTR) {
      std::perror("kovashow-idle: poll");
      return 1;
    }
    if (watched[0].revents != 0) idle->drain();
    if (watch.take_changes()) {
      if (IdleSettings now = ReadIdleSettings(); now != settings) {
        settings = std::move(now);
        saver = SaverToStart(settings, own_directory);
      }
    }
  }
}
