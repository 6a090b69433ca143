/*
 * Sets up what every mode needs, runs one mode to its end and takes the set-up down again. WinMain
 * stores the instance and the application name first, because the help hook is built from both,
 * and then branches on SaverModeOf. The saver branch creates the window and pumps messages until
 * the quit message; the two set-up branches run the same modal dialog and differ only in its
 * owner. The branches only set an exit code, so control reaches the clean-up at the end whichever
 * one ran.
 */
#include "shell/main_routine.h"

#include "common/saver_strings.h"
#include "common/shared_values.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/module.h"
#include "platform/user.h"
#include "settings/configure_dialog.h"
#include "shell/help_hook.h"
#include "shell/saver_mode.h"
#include "slideshow/saver_window_proc.h"

namespace {

constexpr WORD kPenFlags = 1;

// The pen extension's registration entry, or null when there is no extension.
REGISTERPENAPPPROC FindPenRegistration() {
  const auto pen_module = static_cast<HMODULE>(GetSystemMetrics(SM_PENWINDOWS));
  return reinterpret_cast<REGISTERPENAPPPROC>(GetProcAddress(pen_module, "RegisterPenApp"));
}

// No hook without a help message; and none without a procedure instance either, since the
// platform would call a hook that is not there.
void InstallHelpHook() {
  SaverHelpMessage = RegisterWindowMessage(SaverAppName);
  if (SaverHelpMessage == 0) return;
  HelpHookInstance = MakeProcInstance(HELPMESSAGEFILTERHOOKFUNCTION, SaverInstance);
  if (HelpHookInstance) PreviousHelpHook = SetWindowsHook(WH_MSGFILTER, HelpHookInstance);
}

void RemoveHelpHook() {
  // InstallHelpHook can stop at either of these two points, so in both cases there is nothing to
  // undo.
  if (SaverHelpMessage == 0 || !HelpHookInstance) return;
  // The hook leaves the chain before its procedure instance is freed; in the other order the
  // platform could still call the freed instance.
  UnhookWindowsHook(WH_MSGFILTER, HelpHookInstance);
  FreeProcInstance(HelpHookInstance);
  HelpHookInstance = nullptr;
  PreviousHelpHook = nullptr;
}

INT RunSaver(HINSTANCE previous) {
  if (!CreateSaverWindow(SaverInstance, previous)) return 0;
  MSG msg{};
  // GetMessage answers 0 for the quit message, which SaverDefaultProc posts on WM_DESTROY; its
  // wParam then holds the exit code.
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<INT>(msg.wParam);
}

}  // namespace

INT CreateSaverWindow(HINSTANCE instance, HINSTANCE previous) {
  if (previous) return 0;
  WNDCLASS saver_class{};
  saver_class.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
  saver_class.lpfnWndProc = SCREENSAVERPROC;
  saver_class.hInstance = instance;
  saver_class.hIcon = LoadIcon(instance, MAKEINTRESOURCE(kSaverIconId));
  saver_class.hCursor = 0;  // no cursor over the window
  saver_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  saver_class.lpszClassName = kSaverWindowClass;
  if (!RegisterClass(&saver_class)) return 0;
  // SaverWindow is assigned only when this call returns, so SCREENSAVERPROC handles the messages
  // sent during creation, such as WM_CREATE, while the variable still has its earlier value.
  SaverWindow = CreateWindowEx(WS_EX_TOPMOST, kSaverWindowClass, "", WS_POPUP | WS_VISIBLE, 0, 0,
                               static_cast<INT>(GetSystemMetrics(SM_CXSCREEN)),
                               static_cast<INT>(GetSystemMetrics(SM_CYSCREEN)), 0, 0, instance,
                               nullptr);
  return SaverWindow ? 1 : 0;
}

INT RunConfigureDialog(HINSTANCE instance, BOOL with_owner) {
  const DLGPROC dialog_proc = MakeProcInstance(SCREENSAVERCONFIGUREDIALOG, instance);
  if (!dialog_proc) return 0;
  const HWND owner = with_owner ? GetActiveWindow() : 0;
  if (PrepareDialogClasses(instance)) {
    SaverWindow = 0;
    DialogBox(instance, MAKEINTRESOURCE(kConfigureDialogId), owner, dialog_proc);
  }
  // DialogBox returns only once the dialog has closed, so nothing uses the procedure instance any
  // more.
  FreeProcInstance(dialog_proc);
  return 1;
}

INT WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, INT /*show*/) {
  SaverInstance = instance;
  const REGISTERPENAPPPROC pen_registration = FindPenRegistration();
  if (pen_registration) pen_registration(kPenFlags, TRUE);
  // Must come before InstallHelpHook, which registers the help message under this name.
  LoadString(SaverInstance, kSaverAppNameId, SaverAppName, kSaverAppNameSize);
  InstallHelpHook();

  INT exit_code = 0;
  switch (SaverModeOf(command_line)) {
    case SaverMode::Saver:
      exit_code = RunSaver(previous);
      break;
    case SaverMode::SetUpOwned:
      exit_code = RunConfigureDialog(SaverInstance, TRUE);
      break;
    case SaverMode::SetUpUnowned:
      exit_code = RunConfigureDialog(SaverInstance, FALSE);
      break;
  }

  if (pen_registration) pen_registration(kPenFlags, FALSE);
  RemoveHelpHook();
  return exit_code;
}
