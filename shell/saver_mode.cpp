/*
 * Compares the command line with two short lists of switches and lets the start-up questions
 * follow from the answer. ModuleRunsFullScreen and ModuleStartsUp both go through SaverModeOf, so
 * they cannot disagree with the main routine about the mode. ModuleAsksForPassword does not look
 * at the command line and reads its flag from the settings file.
 */
#include "shell/saver_mode.h"

#include "common/saver_strings.h"
#include "common/shared_values.h"
#include "platform/kernel.h"
#include "platform/module.h"
#include "slideshow/picture_catalogue.h"

namespace {

constexpr LPCSTR kSaverSwitches[] = {"/s", "-s", "s"};
constexpr LPCSTR kSetUpSwitches[] = {"/c", "-c", "c"};

}  // namespace

SaverMode SaverModeOf(LPCSTR command_line) {
  const LPCSTR line = command_line ? command_line : "";
  for (LPCSTR saver : kSaverSwitches) {
    // lstrcmpi answers 0 for equal strings: "/S" matches "/s", while "/s 1" matches nothing and
    // ends as SetUpUnowned.
    if (lstrcmpi(line, saver) == 0) return SaverMode::Saver;
  }
  for (LPCSTR set_up : kSetUpSwitches) {
    if (lstrcmpi(line, set_up) == 0) return SaverMode::SetUpOwned;
  }
  return SaverMode::SetUpUnowned;
}

BOOL ModuleRunsFullScreen(LPCSTR command_line) {
  return SaverModeOf(command_line) == SaverMode::Saver ? TRUE : FALSE;
}

void ModuleStartsUp(LPCSTR command_line) {
  if (SaverModeOf(command_line) == SaverMode::Saver) PrepareFirstPicture();
}

BOOL ModuleAsksForPassword(HINSTANCE instance) {
  // The same section, key and file the settings are read from, before the main routine has
  // loaded them.
  char section[kSaverAppNameSize];
  char key[sizeof PasswordFlagKey];
  char file[sizeof ControlIniName];
  LoadString(instance, kSaverAppNameId, section, static_cast<INT>(sizeof section));
  LoadString(instance, kPasswordFlagKeyId, key, static_cast<INT>(sizeof key));
  LoadString(instance, kControlIniNameId, file, static_cast<INT>(sizeof file));
  // A missing section or key yields the default 0, which means no password.
  return GetPrivateProfileInt(section, key, 0, file) != 0 ? TRUE : FALSE;
}
