// The task's message-filter hook that turns F1 in any of the module's dialogs into the
// registered help message SaverHelpMessage, posted to that dialog.
#pragma once

#include "platform/types.h"

// The procedure instance installed as the hook, and the hook that was installed before it
// (handed back along the chain); both set by the main routine, null while no hook is in place.
extern HOOKPROC HelpHookInstance;
extern HOOKPROC PreviousHelpHook;

// The exported hook procedure. Under MSGF_DIALOGBOX, a WM_KEYDOWN of VK_F1 is consumed (answer
// 1) and SaverHelpMessage is posted to the dialog that holds the message's window: the walk goes
// up the parents while the window is a child. A key-down of F1 that carries no window starts
// that walk from the active window, the dialog the user is looking at; with no active window
// either, the key is passed on like any other message. Other messages under MSGF_DIALOGBOX and
// every message under a negative code go on along the chain (DefHookProc); under the codes of
// the other modal loops (above 0) the answer is 0 and nothing is passed on.
LRESULT HELPMESSAGEFILTERHOOKFUNCTION(INT code, WPARAM wparam, MSG* msg);
