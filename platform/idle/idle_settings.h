// What the system's idle start reads from the Windows directory: whether screen saving is on
// ("ScreenSaveActive" in section [Windows] of win.ini), after how many seconds without input
// ("ScreenSaveTimeOut", same section), which saver ("SCRNSAVE.EXE" in section [Boot] of
// system.ini) and whether the saver asks for a password (its own flag in control.ini).
#pragma once

#include <string>

struct IdleSettings {
  bool active = false;          // ScreenSaveActive is 1; missing means off
  unsigned timeout_seconds = 0;  // 0 (or missing): the saver never starts
  std::string saver_value;      // SCRNSAVE.EXE as written
  bool password_protected = false;  // the saver's password flag is not 0

  bool operator==(const IdleSettings&) const = default;
};

IdleSettings ReadIdleSettings();

// Whether the settings start a saver at all: screen saving on, with a timeout of a second or
// more (0 means never, as on the system).
bool ScreenSavingOn(const IdleSettings& settings);

// The saver program `saver_value` names, found in `program_directory` (the idle start's own).
// Only the package's own saver is ever started: the value's file name (after its last '\' or
// '/'), less a ".scr" ending, must be "kovashow" (in any letter case), and that program must
// be an executable file in `program_directory` (found without regard to case, as the platform
// finds file names). So "C:\WINDOWS\kovashow.scr", which the set-up dialog writes, is
// `kovashow` beside `kovashow-idle`, in the build tree as when installed. Empty for any other
// value ("true", "cbmtool.scr") or when that program is not there.
std::string SaverProgram(const std::string& saver_value, const std::string& program_directory);
