// Moving among a dialog's controls: the Tab order, the groups of the arrow keys, the focus rule
// of the keyboard, the default button's look, and mnemonics.
#include "platform/dialogs/control_look.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/dialogs/mnemonic.h"
#include "platform/user.h"

namespace dialog_manager {

namespace {

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }

// The index of `control` among the dialog's controls, or -1.
int IndexOf(const DialogData& data, HWND control) {
  for (std::size_t i = 0; i < data.controls.size(); ++i) {
    if (data.controls[i] == control) return static_cast<int>(i);
  }
  return -1;
}

bool IsTabStop(HWND control) {
  return IsWindow(control) && (StyleOf(control) & WS_TABSTOP) && CanTakeFocus(control);
}

bool IsGroupMember(HWND control) {
  return IsWindow(control) && CanTakeFocus(control) && !(DialogCodeOf(control) & DLGC_STATIC);
}

// The next control from `control` (exclusive) in the cyclic range [first, last] that `accept`
// takes, going backwards when `previous`; `control` itself when no other one qualifies and it
// does, else 0.
template <typename Accept>
HWND NextInRange(const DialogData& data, int first, int last, int from, bool previous,
                 Accept accept) {
  const int count = last - first + 1;
  if (count <= 0) return 0;
  for (int step = 1; step <= count; ++step) {
    const int offset = ((from - first) + (previous ? -step : step)) % count;
    const HWND candidate = data.controls[static_cast<std::size_t>(first + (offset + count) % count)];
    if (accept(candidate)) return candidate;
  }
  return 0;
}

bool HasMnemonics(HWND control) {
  const LRESULT code = DialogCodeOf(control);
  if (code & (DLGC_WANTCHARS | DLGC_HASSETSEL)) return false;  // an edit field's text is input
  const DWORD style = StyleOf(control);
  if ((code & DLGC_STATIC) && !(code & DLGC_BUTTON)) {
    return (style & SS_NOPREFIX) == 0 && (style & 0x0F) != SS_ICON;
  }
  return true;
}

}  // namespace

LRESULT DialogCodeOf(HWND control) {
  return control ? SendMessage(control, WM_GETDLGCODE, 0, 0) : 0;
}

bool IsPushButton(HWND control) {
  return (DialogCodeOf(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

bool CanTakeFocus(HWND control) {
  const DWORD style = StyleOf(control);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

void FocusControl(HWND dialog, HWND control) {
  if (!control || DialogOf(control) != dialog) return;
  if (DialogCodeOf(control) & DLGC_HASSETSEL) {
    SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  }
  SetFocus(control);
}

void NoteControlFocus(HWND control) {
  const HWND dialog = DialogOf(control);
  DialogData* data = FindDialog(dialog);
  if (!data) return;
  data->last_focus = control;
  UpdateDefaultButtonLook(dialog);
}

void UpdateDefaultButtonLook(HWND dialog) {
  const DialogData* data = FindDialog(dialog);
  if (!data) return;
  const HWND focus = GetFocus();
  const bool focus_on_button = DialogOf(focus) == dialog && IsPushButton(focus);
  const std::vector<HWND> controls = data->controls;
  const WORD default_id = data->default_id;
  for (const HWND control : controls) {
    if (!IsWindow(control) || !IsPushButton(control)) continue;
    const bool wanted = focus_on_button ? control == focus
                                        : default_id != 0 && GetDlgCtrlID(control) == default_id;
    const bool looks_default = (StyleOf(control) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    if (wanted != looks_default) {
      SendMessage(control, BM_SETSTYLE, wanted ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
  }
}

HWND FindMnemonicControl(HWND dialog, char letter) {
  const DialogData* data = FindDialog(dialog);
  if (!data || data->controls.empty() || letter == '\0') return 0;
  const int last = static_cast<int>(data->controls.size()) - 1;
  const int focus = IndexOf(*data, GetFocus());
  return NextInRange(*data, 0, last, focus < 0 ? last : focus, false, [&](HWND control) {
    return IsWindow(control) && CanTakeFocus(control) && HasMnemonics(control) &&
           SameMnemonic(MnemonicOf(WindowTextOf(control)), letter);
  });
}

void ActOnMnemonic(HWND dialog, HWND control) {
  const LRESULT code = DialogCodeOf(control);
  if ((code & DLGC_STATIC) && !(code & DLGC_BUTTON)) {
    FocusControl(dialog, GetNextDlgTabItem(dialog, control, FALSE));
    return;
  }
  if ((StyleOf(control) & BS_TYPEMASK) == BS_GROUPBOX) {
    FocusControl(dialog, GetNextDlgTabItem(dialog, control, FALSE));
    return;
  }
  // A button acts as if clicked: it takes the focus and is pressed.
  SetFocus(control);
  if (IsWindow(control)) SendMessage(control, kButtonClick, 0, 0);
}

}  // namespace dialog_manager

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  using namespace dialog_manager;
  const DialogData* data = FindDialog(dialog);
  if (!data || data->controls.empty()) return 0;
  const int last = static_cast<int>(data->controls.size()) - 1;
  int from = IndexOf(*data, control);
  if (from < 0) from = previous ? 0 : last;  // no control: start from the first (or last)
  return NextInRange(*data, 0, last, from, previous != 0, IsTabStop);
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  using namespace dialog_manager;
  const DialogData* data = FindDialog(dialog);
  if (!data) return 0;
  const int at = IndexOf(*data, control);
  if (at < 0) return 0;
  // The group runs from the nearest WS_GROUP control at or before `control` (or the first
  // control) to just before the next WS_GROUP control.
  int first = at;
  while (first > 0 && !(StyleOf(data->controls[static_cast<std::size_t>(first)]) & WS_GROUP)) {
    --first;
  }
  int last = at;
  const int end = static_cast<int>(data->controls.size()) - 1;
  while (last < end && !(StyleOf(data->controls[static_cast<std::size_t>(last + 1)]) & WS_GROUP)) {
    ++last;
  }
  return NextInRange(*data, first, last, at, previous != 0, IsGroupMember);
}
