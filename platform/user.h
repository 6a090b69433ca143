// USER side of the platform: window classes and windows, the task's message queue, timers,
// activation and focus, the cursor, hooks, painting, system metrics, icons, dialogs and their
// controls, message boxes, system parameters and help.
//
// Everything runs on one thread. Messages sent with SendMessage run at once, nested; posted
// ones wait in the queue. GetMessage gives posted messages and input first, then WM_PAINT, and
// WM_TIMER only when nothing else waits (at most one pending per timer).
#pragma once

#include "platform/types.h"

// ---- Classes and windows --------------------------------------------------------------------
// Refused (0) when a class of that name is registered already.
ATOM RegisterClass(const WNDCLASS* wc);
// Copies what class `class_name` (a name, or an atom from RegisterClass in MAKEINTRESOURCE) was
// registered with into `wc`; its lpszClassName is `class_name` itself, lpszMenuName is null.
// FALSE, `wc` untouched, when no such class is registered or `wc` is null. Class names are one
// name space here, the module's and the system's alike, so `instance` does not narrow the
// search.
BOOL GetClassInfo(HINSTANCE instance, LPCSTR class_name, WNDCLASS* wc);
// Sends WM_NCCREATE and WM_CREATE (and, for a visible window, shows and activates it) before
// returning. x/y are screen coordinates for top-level windows, parent-client ones for children.
HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, INT x, INT y,
                    INT width, INT height, HWND parent, HMENU menu_or_id, HINSTANCE instance,
                    void* create_params);
HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, INT x, INT y, INT width,
                  INT height, HWND parent, HMENU menu_or_id, HINSTANCE instance,
                  void* create_params);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
HWND GetParent(HWND window);
void GetClientRect(HWND window, RECT* rect);   // left and top are 0
void GetWindowRect(HWND window, RECT* rect);   // screen coordinates
BOOL MoveWindow(HWND window, INT x, INT y, INT width, INT height, BOOL repaint);
BOOL ShowWindow(HWND window, INT command);
WORD GetWindowWord(HWND window, INT index);    // GWW_HINSTANCE, GWW_HWNDPARENT, GWW_ID
WORD SetWindowWord(HWND window, INT index, WORD value);  // GWW_ID, or the window's extra bytes
LONG GetWindowLong(HWND window, INT index);    // GWL_STYLE, GWL_EXSTYLE
LONG SetWindowLong(HWND window, INT index, LONG value);
// Stores the text, then sends WM_SETTEXT (both parameters 0) so that the window can redraw it.
void SetWindowText(HWND window, LPCSTR text);
INT GetWindowText(HWND window, LPSTR buffer, INT size);
INT GetWindowTextLength(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);   // returns TRUE when it was disabled before
BOOL IsWindowEnabled(HWND window);
void ClientToScreen(HWND window, POINT* point);
void ScreenToClient(HWND window, POINT* point);

// ---- Messages -------------------------------------------------------------------------------
// As the window of PostMessage or SendMessage: every top-level window (hidden and disabled
// ones too, no children). A broadcast PostMessage returns TRUE, a broadcast SendMessage 0.
inline constexpr HWND HWND_BROADCAST = 0xFFFF;
BOOL PostMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT SendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Waits (on the screen's clock) until a message is there. FALSE for WM_QUIT.
BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last);
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
// Waits (on the screen's clock) until a message is there, retrieving none.
void WaitMessage();
BOOL TranslateMessage(const MSG* msg);   // posts WM_CHAR / WM_SYSCHAR for key presses
LONG DispatchMessage(const MSG* msg);
void PostQuitMessage(INT exit_code);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wparam, LPARAM lparam);
UINT RegisterWindowMessage(LPCSTR name);  // 0xC000..0xFFFF, the same number for the same name

// ---- Timers ---------------------------------------------------------------------------------
// The interval is 32 bits of milliseconds here. Returns the identifier, 0 when no timer could be
// started.
UINT SetTimer(HWND window, UINT id, DWORD interval_ms, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT id);

// ---- Activation, focus, cursor --------------------------------------------------------------
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
HWND GetFocus();
HWND SetFocus(HWND window);   // returns the window that had the focus
HWND SetCapture(HWND window);
void ReleaseCapture();
HCURSOR SetCursor(HCURSOR cursor);  // 0 hides the cursor
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
void GetCursorPos(POINT* point);
void SetCursorPos(INT x, INT y);    // clamped to the screen
INT GetSystemMetrics(INT index);

// ---- Keyboard -------------------------------------------------------------------------------
// The state of virtual key `vk` (VK_SHIFT, VK_CONTROL, VK_MENU, any other key, and the mouse
// buttons VK_LBUTTON, VK_RBUTTON, VK_MBUTTON) as of the input the queue has taken in so far,
// which is the input of the messages retrieved up to now: the high bit (a negative result) while
// the key is down, the low bit flipped by each press (Caps Lock's light). Keys held when the
// display's focus goes to another program count as released, since their release goes there.
// 0 for an unknown key.
INT GetKeyState(INT vk);

// ---- Hooks ----------------------------------------------------------------------------------
// Installs `proc` as the task's hook of `kind` (only WH_MSGFILTER is used); returns the hook
// that was installed before it, which the new hook hands to DefHookProc.
HOOKPROC SetWindowsHook(INT kind, HOOKPROC proc);
BOOL UnhookWindowsHook(INT kind, HOOKPROC proc);
LRESULT DefHookProc(INT code, WPARAM wparam, MSG* msg, HOOKPROC* previous);
// Offers a message of a modal loop to the WH_MSGFILTER hook; TRUE when the hook took it.
BOOL CallMsgFilter(MSG* msg, INT code);

// ---- Painting -------------------------------------------------------------------------------
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[16];
};
HDC GetDC(HWND window);   // a device context on the window's client area, clipped to what shows
INT ReleaseDC(HWND window, HDC dc);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);
void InvalidateRect(HWND window, const RECT* rect, BOOL erase);  // null rect: the whole client
void ValidateRect(HWND window, const RECT* rect);
void UpdateWindow(HWND window);

// ---- Resources ------------------------------------------------------------------------------
// Icon `name` of the module, or with no instance a system icon (IDI_HAND, IDI_EXCLAMATION, ...).
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DrawIcon(HDC dc, INT x, INT y, HICON icon);

// ---- Dialogs --------------------------------------------------------------------------------
// Runs dialog template `name` of `instance` modally: the owner is disabled meanwhile and
// enabled again before the dialog goes. Returns EndDialog's result, or -1 when the dialog could
// not be created.
INT DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc);
void EndDialog(HWND dialog, INT result);
HWND GetDlgItem(HWND dialog, INT id);
INT GetDlgCtrlID(HWND control);
INT GetDlgItemText(HWND dialog, INT id, LPSTR buffer, INT size);
void SetDlgItemText(HWND dialog, INT id, LPCSTR text);
UINT GetDlgItemInt(HWND dialog, INT id, BOOL* translated, BOOL is_signed);
void SetDlgItemInt(HWND dialog, INT id, UINT value, BOOL is_signed);
LRESULT SendDlgItemMessage(HWND dialog, INT id, UINT message, WPARAM wparam, LPARAM lparam);
void CheckDlgButton(HWND dialog, INT id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, INT id);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
BOOL IsDialogMessage(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
void MapDialogRect(HWND dialog, RECT* rect);

INT MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

// ---- Menus (the system menu) ----------------------------------------------------------------
HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags);  // returns the item's previous state

// ---- System parameters and help -------------------------------------------------------------
// The screen-saver settings (SPI_GETSCREENSAVEACTIVE, SPI_SETSCREENSAVEACTIVE,
// SPI_SETSCREENSAVETIMEOUT). A setting is written to WIN.INI with SPIF_UPDATEINIFILE; with
// SPIF_SENDWININICHANGE a setting that succeeded is announced to every top-level window with
// WM_WININICHANGE sent (both parameters 0: the long parameter cannot carry the section's name
// here, and 0 tells a receiver to read whatever it uses again). FALSE for an unknown action, a
// null `data` to a query, or a WIN.INI that cannot be written (then nothing is announced).
BOOL SystemParametersInfo(UINT action, UINT param, void* data, UINT win_ini);
BOOL WinHelp(HWND window, LPCSTR help_file, UINT command, DWORD data);

// ---- Beeps ----------------------------------------------------------------------------------
void MessageBeep(UINT type);
