#include "password/check_saver_password.h"

#include "platform/kernel.h"
#include "settings/saver_strings.h"
#include "shell/shared_values.h"

// Interim, until the password prompt lands: with protection off the saver may close; with it
// on, the prompt cannot be shown yet, which answers "no" as a prompt that fails to open does.
BOOL CheckSaverPassword(HWND) {
  return GetPrivateProfileInt(SaverAppName, PasswordFlagKey, 0, ControlIniName) == 0 ? TRUE
                                                                                      : FALSE;
}
