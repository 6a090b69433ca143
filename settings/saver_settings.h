// The saver's settings: read from "control.ini" (the saver's own section, SaverAppName) and
// from WIN.INI, written back one key at a time by the configuration dialog.
#pragma once

#include "platform/types.h"

struct SaverSettingsRecord {
  WORD Speed;              // seconds between pictures; "Speed", default 50
  WORD FullScreen;         // stretch pictures over the screen; "Full Screen", default 0
  WORD ShowText;           // draw each picture's title; "Show Text", default 1
  WORD PasswordProtected;  // ask for the password before closing; PasswordFlagKey, default 0
  INT TimeoutMinutes;      // WIN.INI [Windows] ScreenSaveTimeOut (seconds) / 60; default 5
};

// All 0 until ReadSettings fills them.
extern SaverSettingsRecord SaverSettings;

// The keys of the saver's own section, as the configuration dialog writes them.
inline constexpr char kSpeedKey[] = "Speed";
inline constexpr char kFullScreenKey[] = "Full Screen";
inline constexpr char kShowTextKey[] = "Show Text";

// Fills all five fields. Expects SaverAppName, ControlIniName and PasswordFlagKey loaded. A
// missing file, section or key gives the field's default.
//
// The timeout is read as text (at most 19 characters): leading blanks and tabs skipped, an
// optional sign, then decimal digits up to the first other character (none give 0), of which
// the low 16 bits count. With a '-' sign those bits are a signed number of seconds (-120 gives
// -2 minutes); without one they are unsigned, since the platform stores timeouts up to 65535
// seconds: 32768 to 65535 give the 546 to 1092 minutes they mean, never a negative number.
// The minutes are the seconds divided by 60, truncated toward zero.
void ReadSettings();

// Writes `value` as unsigned decimal text under `section` and `key` of ControlIniName; FALSE
// (errno set) when it could not be written.
BOOL WriteSetting(LPCSTR section, LPCSTR key, WORD value);

// The minutes of a "ScreenSaveTimeOut" text, as ReadSettings reads it.
INT TimeoutMinutesFromText(LPCSTR seconds_text);
