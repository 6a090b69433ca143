// The window classes of the dialog manager, registered with the window system the first time a
// dialog, message box, menu or help window is needed (and again after the window system was
// reset), together with the handler that opens the system menu.
#include "platform/dialogs/control_procs.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/dialogs/system_menu.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "platform/user/user_extras.h"

namespace dialog_manager {

namespace {

// Registers the class unless it is there already: asking first keeps the dialog manager's
// RegisterClass calls to the first need after a reset of the window system.
void Register(LPCSTR name, WNDPROC proc, WORD cursor, UINT style = 0) {
  WNDCLASS wc{};
  if (GetClassInfo(0, name, &wc)) return;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(0, MAKEINTRESOURCE(cursor));
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

}  // namespace

void EnsureDialogClasses() {
  Register(kDialogClass, DialogWindowProc, IDC_ARROW_ID);
  Register(kButtonClass, ButtonProc, IDC_ARROW_ID);
  Register(kEditClass, EditProc, IDC_IBEAM_ID);
  Register(kStaticClass, StaticProc, IDC_ARROW_ID);
  Register(kMenuPopupClass, MenuPopupProc, IDC_ARROW_ID, CS_SAVEBITS);
  SetSystemMenuHandler(OpenSystemMenu);
}

}  // namespace dialog_manager
