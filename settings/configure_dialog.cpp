#include "settings/configure_dialog.h"

#include <algorithm>
#include <cstring>

#include "common/save_failure.h"
#include "common/saver_strings.h"
#include "common/shared_values.h"
#include "password/change_password_dialog.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/control_ids.h"
#include "settings/saver_settings.h"

HWND OkButton = 0;
HWND SetPasswordButton = 0;

namespace {

using namespace configure_ids;


constexpr UINT kUpdateAndTell = SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE;
constexpr int kSaverPathSize = 144;
constexpr char kSaverFileName[] = "\\kovashow.scr";
constexpr char kHelpBoxText[] = "Insert your call to WinHelp() here.";
constexpr char kWinIni[] = "win.ini";
constexpr char kSystemIni[] = "System.ini";

void InitDialog(HWND dialog) {
  LoadSaverStrings();
  ReadSettings();
  SetDlgItemInt(dialog, kSecondsField, SaverSettings.Speed, FALSE);
  SetDlgItemInt(dialog, kMinutesField, static_cast<UINT>(SaverSettings.TimeoutMinutes), FALSE);
  SendDlgItemMessage(dialog, kPasswordSwitch, BM_SETCHECK, SaverSettings.PasswordProtected, 0);
  SendDlgItemMessage(dialog, kStretchBox, BM_SETCHECK, SaverSettings.FullScreen, 0);
  SendDlgItemMessage(dialog, kTitlesBox, BM_SETCHECK, SaverSettings.ShowText, 0);
  SetPasswordButton = GetDlgItem(dialog, kSetPasswordButton);
  EnableWindow(SetPasswordButton, SaverSettings.PasswordProtected != 0 ? TRUE : FALSE);
  OkButton = GetDlgItem(dialog, IDOK);
}

// The saver's own file, as the platform's settings name the current saver: the Windows
// directory followed by "\kovashow.scr", within 144 bytes. FALSE when it could not be written.
BOOL MakeThisSaverCurrent() {
  SharedTextBuffer[0] = '\0';  // a directory too long for the buffer leaves nothing behind
  GetWindowsDirectory(SharedTextBuffer, kSaverPathSize);
  const std::size_t length = std::strlen(SharedTextBuffer);
  const std::size_t room = kSaverPathSize - 1 - std::min<std::size_t>(length, kSaverPathSize - 1);
  std::strncat(SharedTextBuffer, kSaverFileName, room);
  return WritePrivateProfileString("Boot", "SCRNSAVE.EXE", SharedTextBuffer, kSystemIni);
}

// Whether a write of `file` succeeded; when it did not, the user is told.
bool Saved(HWND dialog, BOOL written, LPCSTR file) {
  if (!written) TellSaveFailed(dialog, file);
  return written != FALSE;
}

void Confirm(HWND dialog) {
  SaverSettings.Speed = GetDlgItemInt(dialog, kSecondsField, nullptr, FALSE);
  const UINT minutes = GetDlgItemInt(dialog, kMinutesField, nullptr, FALSE);
  SaverSettings.TimeoutMinutes = static_cast<decltype(SaverSettings.TimeoutMinutes)>(minutes);
  SaverSettings.PasswordProtected = IsDlgButtonChecked(dialog, kPasswordSwitch);
  SaverSettings.FullScreen = IsDlgButtonChecked(dialog, kStretchBox);
  SaverSettings.ShowText = IsDlgButtonChecked(dialog, kTitlesBox);

  // The writes stop at the first that fails, which the user is told of; the dialog then stays
  // open, so OK can be tried again once the cause is mended, or Cancel chosen knowingly.
  const UINT seconds = static_cast<UINT>(std::min(minutes, kMaxTimeoutMinutes) * 60u);
  const bool saved =
      Saved(dialog, SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, 1, nullptr, kUpdateAndTell),
            kWinIni) &&
      Saved(dialog, SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, seconds, nullptr,
                                         kUpdateAndTell),
            kWinIni) &&
      Saved(dialog, MakeThisSaverCurrent(), kSystemIni) &&
      Saved(dialog, WriteSetting(SaverAppName, kSpeedKey, SaverSettings.Speed), ControlIniName) &&
      Saved(dialog, WriteSetting(SaverAppName, kFullScreenKey, SaverSettings.FullScreen),
            ControlIniName) &&
      Saved(dialog, WriteSetting(SaverAppName, kShowTextKey, SaverSettings.ShowText),
            ControlIniName) &&
      Saved(dialog, WriteSetting(SaverAppName, PasswordFlagKey, SaverSettings.PasswordProtected),
            ControlIniName);
  if (saved) EndDialog(dialog, 1);
}

void TogglePasswordSwitch(HWND dialog) {
  SaverSettings.PasswordProtected ^= 1u;
  CheckDlgButton(dialog, kPasswordSwitch, SaverSettings.PasswordProtected);
  EnableWindow(SetPasswordButton, SaverSettings.PasswordProtected != 0 ? TRUE : FALSE);
}

void RunChangePasswordDialog(HWND dialog) {
  const DLGPROC proc = MakeProcInstance(DLGCHANGEPASSWORD, SaverInstance);
  if (!proc) return;
  DialogBox(SaverInstance, MAKEINTRESOURCE(kChangePasswordDialogId), dialog, proc);
  FreeProcInstance(proc);
  SendMessage(dialog, WM_NEXTDLGCTL, OkButton, 1);
}

BOOL OnCommand(HWND dialog, WPARAM id) {
  switch (id) {
    case IDOK:
      Confirm(dialog);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    case kPasswordSwitch:
      TogglePasswordSwitch(dialog);
      return FALSE;
    case kSetPasswordButton:
      RunChangePasswordDialog(dialog);
      return FALSE;
    default:
      // The other check boxes keep their own marks until OK reads them.
      return FALSE;
  }
}

}  // namespace

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) {
    InitDialog(dialog);
    return TRUE;  // the focus goes to the first tab stop, the minutes field
  }
  if (message == WM_COMMAND) return OnCommand(dialog, wparam);
  if (SaverHelpMessage != 0 && message == SaverHelpMessage) {
    MessageBox(dialog, kHelpBoxText, SaverTitle, MB_OK);
  }
  return FALSE;
}

BOOL PrepareDialogClasses(HINSTANCE) { return TRUE; }
