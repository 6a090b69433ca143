/*
 * Loads the shared SaverSettings record from two INI files and stores single values back.
 * ReadSettings passes the timeout text through TimeoutMinutesFromText and reads the other four
 * fields as integers through ReadSaverValue. WriteSetting takes its value from the caller, so
 * changing the record alone stores nothing.
 */
#include "settings/saver_settings.h"

#include "common/saver_strings.h"
#include "common/shared_values.h"
#include "platform/kernel.h"

SaverSettingsRecord SaverSettings{};

namespace {

constexpr char kWindowsSection[] = "Windows";
constexpr char kTimeoutKey[] = "ScreenSaveTimeOut";
constexpr char kDefaultTimeoutSeconds[] = "300";
constexpr WORD kDefaultSpeed = 50;
constexpr WORD kDefaultFullScreen = 0;
constexpr WORD kDefaultShowText = 1;
constexpr WORD kDefaultPasswordProtected = 0;

WORD ReadSaverValue(LPCSTR key, WORD default_value) {
  return GetPrivateProfileInt(SaverAppName, key, static_cast<INT>(default_value), ControlIniName);
}

}  // namespace

INT TimeoutMinutesFromText(LPCSTR seconds_text) {
  // A null text is read like an empty one and gives 0 minutes, not the default.
  const char* p = seconds_text != nullptr ? seconds_text : "";
  while (*p == ' ' || *p == '\t') ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  WORD seconds = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    // The cast drops the high bits at each digit, so "70000" becomes 4464 seconds, or 74 minutes.
    seconds = static_cast<WORD>(seconds * 10u + static_cast<WORD>(*p - '0'));
  }
  if (!negative) return static_cast<INT>(seconds / 60u);
  const auto signed_seconds = static_cast<INT>(static_cast<WORD>(0u - seconds));
  return static_cast<INT>(signed_seconds / 60);
}

void ReadSettings() {
  char timeout[20];
  // The default is text in seconds because it takes the same path as a stored value: "300" becomes
  // 5 minutes.
  GetProfileString(kWindowsSection, kTimeoutKey, kDefaultTimeoutSeconds, timeout,
                   static_cast<INT>(sizeof timeout));
  SaverSettings.TimeoutMinutes = TimeoutMinutesFromText(timeout);
  SaverSettings.Speed = ReadSaverValue(kSpeedKey, kDefaultSpeed);
  SaverSettings.FullScreen = ReadSaverValue(kFullScreenKey, kDefaultFullScreen);
  SaverSettings.ShowText = ReadSaverValue(kShowTextKey, kDefaultShowText);
  SaverSettings.PasswordProtected = ReadSaverValue(PasswordFlagKey, kDefaultPasswordProtected);
}

BOOL WriteSetting(LPCSTR section, LPCSTR key, WORD value) {
  // Ample room: a WORD needs at most five digits and the terminator.
  char text[40];
  wsprintf(text, "%u", value);
  return WritePrivateProfileString(section, key, text, ControlIniName);
}
