// A dialog's controls by id: handles, texts, numbers, messages and check marks.
#include <string>

#include "platform/dialogs/control_look.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The number in `text` (blanks around it, an optional '-' when signed, decimal digits) into
// `value`; false when the text is no number or the number does not fit 16 bits.
bool ParseDialogInt(const std::string& text, bool is_signed, long& value) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (is_signed && i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  const std::size_t digits_start = i;
  long magnitude = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    magnitude = magnitude * 10 + (text[i] - '0');
    // Checked at each digit, so magnitude never exceeds 65535 * 10 + 9 and a long run of digits
    // cannot overflow it.
    if (magnitude > 65535) return false;
    ++i;
  }
  // Rejects an empty or blank text and a lone '-'.
  if (i == digits_start) return false;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i != text.size()) return false;
  value = negative ? -magnitude : magnitude;
  // "40000" passes unsigned but fails signed, while "-32768" just passes. value is already written
  // when this fails, so callers must go by the result.
  return is_signed ? value >= -32768 && value <= 32767 : true;
}

}  // namespace

// Searches only the controls in the dialog's record, in template order, so the first of duplicate
// ids wins. Ids compare as 16-bit words: -1 finds a control whose id is 0xFFFF.
HWND GetDlgItem(HWND dialog, INT id) {
  const dialog_manager::DialogData* data = dialog_manager::FindDialog(dialog);
  if (!data) return 0;
  for (const HWND control : data->controls) {
    if (IsWindow(control) && GetWindowWord(control, GWW_ID) == static_cast<WORD>(id)) {
      return control;
    }
  }
  return 0;
}

INT GetDlgCtrlID(HWND control) { return static_cast<INT>(GetWindowWord(control, GWW_ID)); }

INT GetDlgItemText(HWND dialog, INT id, LPSTR buffer, INT size) {
  if (!buffer || size <= 0) return 0;
  const HWND control = GetDlgItem(dialog, id);
  // The buffer is emptied so that a caller who ignores the result does not read stale text.
  if (!control) {
    buffer[0] = '\0';
    return 0;
  }
  return GetWindowText(control, buffer, size);
}

void SetDlgItemText(HWND dialog, INT id, LPCSTR text) {
  if (const HWND control = GetDlgItem(dialog, id)) SetWindowText(control, text);
}

// A result of 0 may be a real zero or a failure; only `translated` tells them apart, and it is
// cleared before the first early return.
UINT GetDlgItemInt(HWND dialog, INT id, BOOL* translated, BOOL is_signed) {
  if (translated) *translated = FALSE;
  const HWND control = GetDlgItem(dialog, id);
  if (!control) return 0;
  long value = 0;
  if (!ParseDialogInt(dialog_manager::WindowTextOf(control), is_signed != 0, value)) return 0;
  if (translated) *translated = TRUE;
  // A negative number comes back as its 16-bit pattern: -1 as 0xFFFF.
  return static_cast<UINT>(value & 0xFFFF);
}

void SetDlgItemInt(HWND dialog, INT id, UINT value, BOOL is_signed) {
  // Room for the longest 16-bit number, "-32768", which takes seven bytes with its terminator.
  char text[8];
  if (is_signed) {
    wsprintf(text, "%d", static_cast<int>(static_cast<INT>(value)));
  } else {
    wsprintf(text, "%u", static_cast<unsigned>(value));
  }
  SetDlgItemText(dialog, id, text);
}

LRESULT SendDlgItemMessage(HWND dialog, INT id, UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND control = GetDlgItem(dialog, id);
  return control ? SendMessage(control, message, wparam, lparam) : 0;
}

void CheckDlgButton(HWND dialog, INT id, UINT check) {
  SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

// A missing control gives 0, the same answer as an unchecked button.
UINT IsDlgButtonChecked(HWND dialog, INT id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}
