// What the controls share of the platform's look: the dialog's white background with black
// text, grey text for what is disabled, and the painting of a control's client area.
#pragma once

#include <string>

#include "platform/dialogs/window_data.h"
#include "platform/gdi/painter.h"
#include "platform/types.h"
#include "platform/user.h"

namespace dialog_manager {

inline constexpr COLORREF kDialogBackground = painter::kWhite;
inline constexpr COLORREF kDialogText = painter::kBlack;
inline constexpr COLORREF kDisabledText = painter::kDarkGrey;

// A WM_PAINT of a control: BeginPaint on construction, EndPaint on destruction.
class ControlPaint {
 public:
  explicit ControlPaint(HWND control);
  ~ControlPaint();
  ControlPaint(const ControlPaint&) = delete;
  ControlPaint& operator=(const ControlPaint&) = delete;

  HDC dc() const { return dc_; }
  const RECT& client() const { return client_; }

 private:
  HWND control_;
  PAINTSTRUCT paint_{};
  HDC dc_;
  RECT client_{};
};

// The window text of `window`, all of it.
std::string WindowTextOf(HWND window);
// The text colour of a control: black, or grey when it is disabled.
COLORREF TextColourOf(HWND control);
// Redraws the control at the next WM_PAINT.
void Repaint(HWND control);
// Sends WM_COMMAND with `code` to the control's parent.
void NotifyParent(HWND control, WORD code);

// WM_SETFONT and WM_GETFONT of a control whose record keeps its font as `font`.
template <typename Record>
void SetControlFont(WindowData<Record>& records, HWND control, WPARAM font, LPARAM redraw) {
  if (Record* data = records.Find(control)) data->font = static_cast<HFONT>(font);
  if (redraw) Repaint(control);
}
template <typename Record>
LRESULT ControlFont(WindowData<Record>& records, HWND control) {
  const Record* data = records.Find(control);
  return data ? data->font : 0;
}

}  // namespace dialog_manager
