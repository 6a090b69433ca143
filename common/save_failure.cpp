/*
 * Builds one sentence from the system's error text, the Windows directory and the file name, and
 * shows it in a warning box.
 */
#include "common/save_failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/saver_strings.h"
#include "platform/kernel.h"
#include "platform/user.h"

void TellSaveFailed(HWND owner, LPCSTR file) {
  // Taken before the calls below, as they may change errno.
  const char* reason = std::strerror(errno);
  char directory[256] = "";
  GetWindowsDirectory(directory, sizeof directory);
  char text[512];
  std::snprintf(text, sizeof text, "The settings could not be saved in %s/%s: %s.", directory,
                file, reason);
  MessageBox(owner, text, SaverTitle, MB_OK | MB_ICONEXCLAMATION);
}
