// The "EDIT" class, one line: typing at the caret (over the selection), Backspace, Delete,
// Home, End and the arrows (with Shift: selecting), a click placing the caret and a drag
// selecting, EM_SETSEL / EM_GETSEL, EM_LIMITTEXT (EN_MAXTEXT when a character is refused at the
// limit), ES_PASSWORD showing an asterisk for each character, and the notifications EN_SETFOCUS,
// EN_KILLFOCUS, EN_UPDATE and EN_CHANGE to the parent. The text scrolls sideways to keep the
// caret in view, so a field takes its whole limit whatever its width.
//
// The field's text is also its window text (GetWindowText reads it); the field keeps its own
// copy with the caret and selection in an EditText.
#include <string>

#include "platform/dialogs/control_look.h"
#include "platform/dialogs/control_procs.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/dialogs/edit_text.h"
#include "platform/dialogs/window_data.h"
#include "platform/gdi/rectangles.h"
#include "platform/user.h"

namespace dialog_manager {

namespace {

struct EditData {
  EditText text;
  HFONT font = 0;
  std::size_t first_shown = 0;  // the character at the field's left edge
  bool focused = false;
  bool tracking = false;        // the left button is held after a click in the field
  bool updating = false;        // our own SetWindowText is running
};

WindowData<EditData> edits;

constexpr INT kMargin = 2;

bool IsPassword(HWND edit) {
  return (static_cast<DWORD>(GetWindowLong(edit, GWL_STYLE)) & ES_PASSWORD) != 0;
}

// What the field shows of its text.
std::string Shown(HWND edit, const EditData& data) {
  return IsPassword(edit) ? std::string(data.text.text().size(), '*') : data.text.text();
}

INT TextTop(const RECT& client, HFONT font) {
  return static_cast<INT>(std::max(0, (client.bottom - painter::FontLineHeight(font)) / 2));
}

void ScrollCaretIntoView(HWND edit, EditData& data) {
  RECT client;
  GetClientRect(edit, &client);
  const int room = std::max(1, client.right - 2 * kMargin);
  const std::string shown = Shown(edit, data);
  const std::size_t caret = data.text.caret();
  data.first_shown = std::min(data.first_shown, caret);
  while (data.first_shown < caret &&
         painter::TextOffsetOf(data.font, shown, caret) -
                 painter::TextOffsetOf(data.font, shown, data.first_shown) >
             room) {
    ++data.first_shown;
  }
}

void Paint(HWND edit) {
  const EditData* data = edits.Find(edit);
  const ControlPaint paint(edit);
  if (!data) return;
  const HDC dc = paint.dc();
  const RECT& client = paint.client();
  painter::FillSolidRect(dc, client, kDialogBackground);
  const std::string shown = Shown(edit, *data);
  const HFONT font = data->font;
  const INT top = TextTop(client, font);
  const INT height = painter::FontLineHeight(font);
  const RECT inside{kMargin, 0, static_cast<INT>(client.right - kMargin), client.bottom};
  const int scroll = painter::TextOffsetOf(font, shown, data->first_shown);
  auto x_of = [&](std::size_t index) {
    return static_cast<INT>(kMargin + painter::TextOffsetOf(font, shown, index) - scroll);
  };
  painter::DrawTextLine(dc, x_of(0), top, shown, font, TextColourOf(edit), false, &inside);
  if (!data->focused) return;
  if (data->text.has_selection()) {
    const std::size_t begin = data->text.selection_begin();
    const std::size_t end = data->text.selection_end();
    RECT band{x_of(begin), top, x_of(end), static_cast<INT>(top + height)};
    band.left = std::max(band.left, inside.left);
    band.right = std::min(band.right, inside.right);
    painter::FillSolidRect(dc, band, painter::kHighlight);
    painter::DrawTextLine(dc, x_of(begin), top,
                          std::string_view(shown).substr(begin, end - begin), font,
                          painter::kHighlightText, false, &band);
  }
  const INT caret_x = x_of(data->text.caret());
  painter::InvertRect(dc, Rect(caret_x, top, caret_x + 1, top + height));
}

// After a change made by the user: the window text follows, the view keeps the caret, and the
// parent hears of it.
void TextChanged(HWND edit) {
  EditData* data = edits.Find(edit);
  if (!data) return;
  data->updating = true;
  SetWindowText(edit, data->text.text().c_str());
  if ((data = edits.Find(edit)) == nullptr) return;
  data->updating = false;
  ScrollCaretIntoView(edit, *data);
  Repaint(edit);
  NotifyParent(edit, EN_UPDATE);
  if (IsWindow(edit)) NotifyParent(edit, EN_CHANGE);
}

void CaretMoved(HWND edit) {
  if (EditData* data = edits.Find(edit)) ScrollCaretIntoView(edit, *data);
  Repaint(edit);
}

std::size_t IndexAt(HWND edit, const EditData& data, LPARAM point) {
  const auto x = static_cast<int>(static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(point))));
  const std::string shown = Shown(edit, data);
  const int scroll = painter::TextOffsetOf(data.font, shown, data.first_shown);
  return painter::TextIndexAt(data.font, shown, static_cast<INT>(x - kMargin + scroll));
}

// The message handlers; EditProc dispatches to them.

void OnChar(HWND edit, WPARAM character) {
  EditData* data = edits.Find(edit);
  if (!data || character < 0x20 || character == 0x7F || character > 0xFF) return;
  if (!data->text.Type(static_cast<char>(character))) {
    NotifyParent(edit, EN_MAXTEXT);
    return;
  }
  TextChanged(edit);
}

void OnKeyDown(HWND edit, WPARAM key) {
  EditData* data = edits.Find(edit);
  if (!data) return;
  const bool extend = GetKeyState(static_cast<INT>(VK_SHIFT)) < 0;
  switch (key) {
    case VK_BACK:
      if (data->text.Backspace()) TextChanged(edit);
      return;
    case VK_DELETE:
      if (data->text.Delete()) TextChanged(edit);
      return;
    case VK_HOME: data->text.Home(extend); break;
    case VK_END: data->text.End(extend); break;
    case VK_LEFT: data->text.Left(extend); break;
    case VK_RIGHT: data->text.Right(extend); break;
    default: return;
  }
  CaretMoved(edit);
}

// Overwrites a password field's window text in place before the window goes.
void WipeWindowText(HWND edit, EditData& data) {
  if (!IsPassword(edit) || data.text.text().empty()) return;
  data.updating = true;
  SetWindowText(edit, std::string(data.text.text().size(), '*').c_str());
}

void OnNcCreate(HWND edit) { edits.Attach(edit).text.Assign(WindowTextOf(edit)); }

void OnNcDestroy(HWND edit) {
  if (EditData* data = edits.Find(edit)) WipeWindowText(edit, *data);
  edits.Detach(edit);
}

// A text set from outside (not our own SetWindowText) replaces the field's and shows from its
// start.
void OnSetText(HWND edit) {
  EditData* data = edits.Find(edit);
  if (!data || data->updating) return;
  data->text.Assign(WindowTextOf(edit));
  data->first_shown = 0;
  Repaint(edit);
  NotifyParent(edit, EN_UPDATE);
  if (IsWindow(edit)) NotifyParent(edit, EN_CHANGE);
}

void OnLimitText(HWND edit, WPARAM limit) {
  if (EditData* data = edits.Find(edit)) data->text.set_limit(limit);
}

// The selection from the low word of `range` to its high word.
void OnSetSel(HWND edit, LPARAM range) {
  EditData* data = edits.Find(edit);
  if (!data) return;
  const auto words = static_cast<DWORD>(range);
  data->text.Select(LOWORD(words), HIWORD(words));
  CaretMoved(edit);
}

LRESULT OnGetSel(HWND edit) {
  const EditData* data = edits.Find(edit);
  if (!data) return 0;
  return MAKELONG(static_cast<WORD>(data->text.selection_begin()),
                  static_cast<WORD>(data->text.selection_end()));
}

void OnSetFocus(HWND edit) {
  if (EditData* data = edits.Find(edit)) data->focused = true;
  Repaint(edit);
  NoteControlFocus(edit);
  if (IsWindow(edit)) NotifyParent(edit, EN_SETFOCUS);
}

void OnKillFocus(HWND edit) {
  if (EditData* data = edits.Find(edit)) data->focused = false;
  Repaint(edit);
  NotifyParent(edit, EN_KILLFOCUS);
}

// A click places the caret (with Shift: extends the selection) and starts a drag.
void OnButtonDown(HWND edit, WPARAM keys, LPARAM point) {
  if (GetFocus() != edit) SetFocus(edit);
  EditData* data = edits.Find(edit);
  if (!data) return;
  data->text.MoveTo(IndexAt(edit, *data, point), (keys & MK_SHIFT) != 0);
  data->tracking = true;
  SetCapture(edit);
  CaretMoved(edit);
}

void OnMouseMove(HWND edit, LPARAM point) {
  EditData* data = edits.Find(edit);
  if (!data || !data->tracking) return;
  data->text.MoveTo(IndexAt(edit, *data, point), true);
  CaretMoved(edit);
}

void OnButtonUp(HWND edit) {
  EditData* data = edits.Find(edit);
  if (!data || !data->tracking) return;
  data->tracking = false;
  ReleaseCapture();
}

}  // namespace

LRESULT EditProc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCCREATE: OnNcCreate(edit); break;
    case WM_NCDESTROY: OnNcDestroy(edit); break;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFONT: SetControlFont(edits, edit, wparam, lparam); return 0;
    case WM_GETFONT: return ControlFont(edits, edit);
    case WM_SETTEXT: OnSetText(edit); break;
    case EM_LIMITTEXT: OnLimitText(edit, wparam); return 0;
    case EM_SETSEL: OnSetSel(edit, lparam); return 0;
    case EM_GETSEL: return OnGetSel(edit);
    case WM_SETFOCUS: OnSetFocus(edit); return 0;
    case WM_KILLFOCUS: OnKillFocus(edit); return 0;
    case WM_ENABLE: Repaint(edit); return 0;
    case WM_CHAR: OnChar(edit, wparam); return 0;
    case WM_KEYDOWN: OnKeyDown(edit, wparam); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown(edit, wparam, lparam); return 0;
    case WM_MOUSEMOVE: OnMouseMove(edit, lparam); return 0;
    case WM_LBUTTONUP: OnButtonUp(edit); return 0;
    case WM_PAINT: Paint(edit); return 0;
    default: break;
  }
  return DefWindowProc(edit, message, wparam, lparam);
}

}  // namespace dialog_manager
