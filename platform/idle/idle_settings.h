// What the system's idle start reads from the Windows directory: whether screen saving is on
// ("ScreenSaveActive" in section [Windows] of win.ini), after how many seconds without input
// ("ScreenSaveTimeOut", same section) and which saver ("SCRNSAVE.EXE" in section [Boot] of
// system.ini).
#pragma once

#include <string>

struct IdleSettings {
  bool active = false;          // ScreenSaveActive is 1; missing means off
  unsigned timeout_seconds = 0;  // 0 (or missing): the saver never starts
  std::string saver_value;      // SCRNSAVE.EXE as written

  bool operator==(const IdleSettings&) const = default;
};

IdleSettings ReadIdleSettings();

// Whether the settings start a saver at all: screen saving on, with a timeout of a second or
// more (0 means never, as on the system).
bool ScreenSavingOn(const IdleSettings& settings);

// The program that runs the saver `saver_value` names, found in `program_directory` (the idle
// start's own): the value's file name (after its last '\' or '/'), less a ".scr" ending in any
// letter case, is a program there (found without regard to case, as the platform finds file
// names). So "C:\WINDOWS\kovashow.scr", which the set-up dialog
// writes, is `kovashow` beside `kovashow-idle`, in the build tree as when installed; a saver
// value is never run from anywhere else. Empty when the value names nothing or that program is
// not an executable file there.
std::string SaverProgram(const std::string& saver_value, const std::string& program_directory);
