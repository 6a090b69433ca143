// SystemParametersInfo for the screen-saver settings: whether screen saving is on and the
// timeout in seconds. The platform keeps them as "ScreenSaveActive" (1 or 0) and
// "ScreenSaveTimeOut" in section "Windows" of WIN.INI, written when SPIF_UPDATEINIFILE is given;
// without it a change holds for this run only. SPIF_SENDWININICHANGE tells every top-level
// window of a change.
#include <optional>

#include "platform/kernel.h"
#include "platform/user.h"

namespace {

constexpr char kSection[] = "Windows";
constexpr char kActiveKey[] = "ScreenSaveActive";
constexpr char kTimeoutKey[] = "ScreenSaveTimeOut";

std::optional<bool> active_for_this_run;

BOOL Store(LPCSTR key, UINT value, UINT win_ini) {
  if (win_ini & SPIF_UPDATEINIFILE) {
    char text[8];
    wsprintf(text, "%u", static_cast<unsigned>(value));
    if (!WriteProfileString(kSection, key, text)) return FALSE;
  }
  if (win_ini & SPIF_SENDWININICHANGE) SendMessage(HWND_BROADCAST, WM_WININICHANGE, 0, 0);
  return TRUE;
}

}  // namespace

BOOL SystemParametersInfo(UINT action, UINT param, void* data, UINT win_ini) {
  switch (action) {
    case SPI_SETSCREENSAVEACTIVE:
      active_for_this_run = param != 0;
      return Store(kActiveKey, param != 0 ? 1 : 0, win_ini);
    case SPI_SETSCREENSAVETIMEOUT:
      return Store(kTimeoutKey, param, win_ini);
    case SPI_GETSCREENSAVEACTIVE:
      if (!data) return FALSE;
      *static_cast<BOOL*>(data) =
          active_for_this_run.value_or(GetProfileInt(kSection, kActiveKey, 0) != 0) ? TRUE : FALSE;
      return TRUE;
    default:
      return FALSE;
  }
}
