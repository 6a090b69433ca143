#include "password/check_saver_password.h"

#include "common/saver_strings.h"
#include "common/shared_values.h"
#include "password/prompt_dialog.h"
#include "platform/kernel.h"
#include "platform/user.h"

BOOL CheckSaverPassword(HWND owner) {
  // The flag is read from the file at every check, so a change made meanwhile counts.
  if (GetPrivateProfileInt(SaverAppName, PasswordFlagKey, 0, ControlIniName) == 0) return TRUE;

  const HINSTANCE instance = GetWindowWord(owner, GWW_HINSTANCE);
  const DLGPROC prompt = MakeProcInstance(DLGGETPASSWORD, instance);
  if (!prompt) return FALSE;
  const INT result = DialogBox(instance, MAKEINTRESOURCE(kPasswordPromptDialogId), owner, prompt);
  FreeProcInstance(prompt);
  return result == 1 ? TRUE : FALSE;
}
