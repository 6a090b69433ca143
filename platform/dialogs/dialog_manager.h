// The dialog manager's inner interface: the record of each dialog window, how a dialog is built
// from its layout, its modal loop, and the focus and default-button rules that the keyboard
// handling, the controls and DefDlgProc share. Only platform/dialogs/ includes it.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace dialog_manager {

inline constexpr char kDialogClass[] = "DialogBoxWindow";
inline constexpr char kButtonClass[] = "BUTTON";
inline constexpr char kEditClass[] = "EDIT";
inline constexpr char kStaticClass[] = "STATIC";

// Asks a button to act as if clicked (the mnemonic of a button or check box).
inline constexpr UINT kButtonClick = WM_USER + 0x99;

// What the dialog window keeps while it lives.
struct DialogData {
  DLGPROC proc = nullptr;
  HFONT font = 0;             // the dialog font; 0: the system font
  bool owns_font = false;     // made for this dialog: deleted with it
  INT base_width = 8;         // dialog base units: the font's average character width...
  INT base_height = 16;       // ...and its height, in pixels
  std::vector<HWND> controls; // in template order, which is the Tab order
  WORD default_id = 0;        // DM_SETDEFID; 0 when none is set
  HWND last_focus = 0;        // the control that had the focus last, restored on activation
  bool ended = false;         // EndDialog was called
  INT result = 0;
};

DialogData* FindDialog(HWND dialog);
// The dialog a control belongs to, 0 when `control` is not a child of a dialog.
HWND DialogOf(HWND control);

// One control of a dialog, in pixels of the dialog's client area.
struct ControlLayout {
  std::string class_name;
  std::string text;
  INT id = 0;
  RECT rect{};
  DWORD style = 0;
};

// A dialog in pixels: the window rectangle in screen coordinates.
struct DialogLayout {
  DWORD style = 0;
  DWORD ex_style = 0;
  RECT window{};
  std::string caption;
  HFONT font = 0;
  bool owns_font = false;
  INT base_width = 8;
  INT base_height = 16;
  std::vector<ControlLayout> controls;
};

// Registers the dialog manager's window classes and its system-menu handler with the window
// system (again after the window system was reset; a class already there stays).
void EnsureDialogClasses();

// Creates the dialog window (hidden) and its controls and gives them the dialog font; sends
// WM_INITDIALOG and applies its focus rule; shows the dialog when `show` is set. 0 when a window
// could not be made; the font is then freed here.
HWND CreateDialogWindow(const DialogLayout& layout, HWND owner, HINSTANCE instance, DLGPROC proc,
                        bool show);

// The modal loop of `dialog`: disables the owner, runs until EndDialog (every message offered
// to the message-filter hook with MSGF_DIALOGBOX first, then to the keyboard handling of the
// dialog it belongs to, if any),
// shows a hidden dialog when the loop first has nothing to do, enables the owner again and
// destroys the dialog. Returns EndDialog's result; -1 when the dialog went without EndDialog,
// 0 when the loop met WM_QUIT (posted again for the loop outside).
INT RunModalLoop(HWND dialog, HWND owner);

// Moves the focus to `control` of `dialog` the way the keyboard does: an edit field selects all
// of its text.
void FocusControl(HWND dialog, HWND control);
// Called by every control when it gets the focus: the dialog remembers it, and a push button
// with the focus takes the default look from the default button.
void NoteControlFocus(HWND control);
// Gives the default look to the focused push button, else to the default button.
void UpdateDefaultButtonLook(HWND dialog);

// WM_GETDLGCODE of a control, 0 for none.
LRESULT DialogCodeOf(HWND control);
bool IsPushButton(HWND control);
bool CanTakeFocus(HWND control);  // visible and enabled

// The control that Alt+`letter` (or `letter` alone, outside an edit field) acts on, searched
// from the one after the focus; 0 when none.
HWND FindMnemonicControl(HWND dialog, char letter);
// Acts on it: a button is pressed, a check box gets the focus and flips, a static text or a
// group box passes the focus to the next tab stop after it.
void ActOnMnemonic(HWND dialog, HWND control);

}  // namespace dialog_manager
