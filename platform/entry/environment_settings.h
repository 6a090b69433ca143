// The program's platform settings, read from the environment (never from the command line,
// which belongs to the module):
//   KOVASHOW_SCREEN=WIDTHxHEIGHT   run on the headless screen of that size (1 to 16384 each)
//   KOVASHOW_SNAPSHOTS=DIR         headless only: write the screen as DIR/tick-0001.png, ... after
//                                  each slide tick has been handled (DIR is made if missing)
//   KOVASHOW_TICKS=N               headless only: after N ticks, press a key (N from 1)
#pragma once

#include <optional>
#include <string>

struct EnvironmentSettings {
  std::optional<int> headless_width;   // both set, or neither
  std::optional<int> headless_height;
  std::string snapshot_directory;      // empty: no snapshots
  unsigned long tick_limit = 0;        // 0: no limit
};

// Reads the settings through `lookup` (getenv in the program). False, with a one-line reason
// naming the variable in `error`, for a malformed value.
bool ReadEnvironmentSettings(const char* (*lookup)(const char*), EnvironmentSettings& settings,
                             std::string& error);
