// kovashow-idle: the part of the platform that starts the current screen saver (see
// idle_loop.h), and `kovashow-idle --status`, which asks the running one what holds it back.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/idle/idle_loop.h"
#include "platform/idle/idle_source.h"
#include "platform/idle/status_service.h"
#include "platform/kernel/windows_directory.h"

namespace {

void PrintUsage() {
  std::puts(
      "usage: kovashow-idle [--status]\n"
      "\n"
      "Starts the current screen saver after a time without input, as the system did: while\n"
      "ScreenSaveActive=1 in section [Windows] of win.ini, after ScreenSaveTimeOut seconds\n"
      "without a key or pointer input it runs the saver that SCRNSAVE.EXE in section [Boot] of\n"
      "system.ini names, with /s. The saver named kovashow.scr is the program kovashow beside\n"
      "kovashow-idle; no other program is started. The files are read from the Windows\n"
      "directory ($KOVASHOW_WINDIR, else $XDG_CONFIG_HOME/kovashow or ~/.config/kovashow) and\n"
      "again whenever one changes.\n"
      "\n"
      "A program's inhibit through org.freedesktop.ScreenSaver and logind's idle inhibitors\n"
      "hold the saver back. With the saver's password on, logind's Lock starts it at once, and\n"
      "the system sleeps only once it holds the screen.\n"
      "\n"
      "  --status  what the kovashow-idle of this session waits for and what holds it back");
}

// The answer comes from the /proc/self/exe link, not from argv[0] or the working directory, so it
// holds however the program was started: /opt/demo/kovashow-idle gives /opt/demo. With the
// error_code form a failed read does not throw; the caller then gets ".", the working directory.
std::string OwnDirectory() {
  std::error_code failure;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
  return failure ? std::string(".") : self.parent_path().string();
}

}  // namespace

// Exits with 0 after --help, with 2 for arguments it does not take, and with 1 when the idle
// source or the Windows directory is missing; otherwise the status is what PrintStatus or the loop
// returns.
int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    PrintUsage();
    return 0;
  }
  // Answered before an idle source is opened: asking the running instance takes nothing but the
  // session bus.
  if (argc == 2 && std::strcmp(argv[1], "--status") == 0) return PrintStatus();
  if (argc != 1) {
    std::fprintf(stderr, "kovashow-idle: takes no arguments but --status (see --help)\n");
    return 2;
  }
  std::string error;
  const std::unique_ptr<IdleSource> idle = OpenIdleSource(error);
  if (!idle) {
    std::fprintf(stderr, "kovashow-idle: %s\n", error.c_str());
    return 1;
  }
  const std::string windows_directory = WindowsDirectoryPath();
  if (windows_directory.empty()) {
    std::fprintf(stderr, "kovashow-idle: there is no Windows directory (no home directory?)\n");
    return 1;
  }
  // idle is declared before loop and so destroyed after it: the source handed over here outlives
  // the loop.
  IdleLoop loop(*idle, OwnDirectory(), windows_directory);
  return loop.Run();
}
