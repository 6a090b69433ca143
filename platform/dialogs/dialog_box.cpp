// DialogBox and EndDialog: a dialog of the module's resources run in its own modal loop.
//
// Modal loops stack: a dialog (or a message box) opened from inside a dialog runs its loop
// inside the outer dialog's message handling, and the outer loop goes on only when the inner
// dialog has ended. EndDialog only marks the dialog; its loop ends after the message at hand.
#include "platform/diagnostics.h"
#include "platform/dialogs/dialog_create.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/resources.h"
#include "platform/user.h"

namespace dialog_manager {

namespace {

const DialogTemplate* FindTemplate(HINSTANCE instance, LPCSTR name) {
  const ModuleResources* module = FindModule(instance);
  if (!module || !IS_INTRESOURCE(name)) return nullptr;
  for (const DialogTemplate& dialog : module->dialogs) {
    if (dialog.id == RESOURCE_ID(name)) return &dialog;
  }
  return nullptr;
}

// The dialog that `window` is or belongs to, 0 for a window of no dialog. Every dialog keeps
// its keyboard interface in any of the modal loops: the help window, say, while the
// change-password dialog runs.
HWND DialogHolding(HWND window) {
  if (FindDialog(window)) return window;
  return DialogOf(window);
}

bool HasEnded(HWND dialog) {
  const DialogData* data = FindDialog(dialog);
  return !data || data->ended;
}

}  // namespace

INT RunModalLoop(HWND dialog, HWND owner) {
  const bool disabled_owner = owner && IsWindow(owner) && !EnableWindow(owner, FALSE);
  bool shown = IsWindowVisible(dialog) != 0;
  bool quit = false;
  MSG msg{};
  while (!HasEnded(dialog)) {
    if (!shown && !PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
      ShowWindow(dialog, SW_SHOWNORMAL);
      shown = true;
      continue;
    }
    if (!GetMessage(&msg, 0, 0, 0)) {
      quit = true;
      break;
    }
    if (CallMsgFilter(&msg, MSGF_DIALOGBOX)) continue;
    const HWND holder = DialogHolding(msg.hwnd);
    if (!holder || !IsDialogMessage(holder, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }

  const DialogData* data = FindDialog(dialog);
  const INT result = quit ? 0 : data && data->ended ? data->result : -1;
  // The owner is enabled before the dialog goes, so that the activation returns to it.
  if (disabled_owner && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (quit) PostQuitMessage(static_cast<INT>(msg.wParam));
  return result;
}

}  // namespace dialog_manager

INT DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  using namespace dialog_manager;
  const DialogTemplate* dialog = FindTemplate(instance, name);
  if (!dialog || ConsumeFault(Fault::CreateDialog)) return -1;
  const HWND window = CreateDialogWindow(LayoutFromTemplate(*dialog, owner), owner, instance, proc,
                                         (dialog->style & WS_VISIBLE) != 0);
  if (!window) return -1;
  return RunModalLoop(window, owner);
}

void EndDialog(HWND dialog, INT result) {
  if (dialog_manager::DialogData* data = dialog_manager::FindDialog(dialog)) {
    data->ended = true;
    data->result = result;
  }
}
