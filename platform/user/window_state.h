// The window system's inner state: classes, windows, the queue, timers, activation, hooks.
// Only the files of platform/user/ see it; everything else goes through platform/user.h.
//
// Windows live in one table by handle. Code that sends a message must look the window up
// again afterwards, since the receiver may have destroyed it (or others) meanwhile.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/rectangles.h"
#include "platform/screen/screen.h"
#include "platform/types.h"
#include "platform/user/user_extras.h"

namespace window_system {

struct WindowClass {
  std::string name;
  WNDCLASS wc{};
  ATOM atom = 0;
};

struct Window {
  HWND handle = 0;
  const WindowClass* window_class = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  HWND parent = 0;  // children only
  HWND owner = 0;   // top-level windows only
  HINSTANCE instance = 0;
  WORD id = 0;      // children: the control id
  RECT rect{};      // the whole window, in the parent's client coordinates (screen for top-level)
  std::string text;
  std::vector<BYTE> extra;  // cbWndExtra bytes
  std::vector<HWND> children;  // z-order, topmost first
  void* create_params = nullptr;
  std::optional<RECT> invalid;  // client coordinates
  bool erase_pending = false;   // the background needs erasing
  bool erase_offered = false;   // WM_ERASEBKGND was sent for it and declined (answer 0)
  bool frame_pending = false;   // the non-client frame needs painting
  bool caption_active = false;  // how the caption was last drawn (WM_NCACTIVATE)
  bool destroying = false;
};

struct Timer {
  HWND window = 0;
  UINT id = 0;
  DWORD interval_ms = 0;
  TIMERPROC proc = nullptr;
  std::uint64_t due_ms = 0;
};

struct State {
  std::vector<std::unique_ptr<WindowClass>> classes;
  std::map<HWND, std::unique_ptr<Window>> windows;
  std::vector<HWND> top_level;  // z-order, topmost first
  HWND last_handle = 0;

  std::deque<MSG> posted;
  std::deque<MSG> input_messages;  // input already turned into messages, waiting for retrieval
  std::deque<InputEvent> raw_input;
  bool synthetic_move_pending = false;  // a window appeared: a WM_MOUSEMOVE where the cursor is
  bool cursor_shape_pending = false;    // a window went: WM_SETCURSOR to the one now under it
  bool quit_posted = false;
  INT quit_code = 0;

  std::vector<Timer> timers;
  UINT last_system_timer = 0;

  HWND active = 0;
  HWND focus = 0;
  HWND capture = 0;
  bool app_active = false;
  HWND last_active = 0;  // the window to reactivate when the display's focus comes back

  std::vector<HOOKPROC> msg_filter_hooks;  // the last installed last

  std::map<std::string, UINT> registered_messages;  // by upper-cased name
  UINT last_registered_message = 0xBFFF;

  std::optional<POINT> cursor;  // unknown until read from the screen or moved
  HCURSOR cursor_shape = 0;
  bool cursor_shown = true;

  // Double clicks: the last button press.
  HWND last_click_window = 0;
  int last_click_button = -1;
  std::uint64_t last_click_time_ms = 0;
  POINT last_click_position{0, 0};
  WORD last_key_down = 0;  // for Alt or F10 pressed and released alone
  WPARAM buttons = 0;      // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON held
  // Per virtual key, as the input taken in so far left it: kKeyDown while held, kKeyToggled
  // flipped by each press.
  std::array<BYTE, 256> keys{};

  DispatchObserver dispatch_observer;
  StarvationHandler starvation_handler = nullptr;
  SystemMenuHandler system_menu_handler = nullptr;
};

State& state();
Window* find(HWND handle);
Screen& screen();  // the active screen; ends the program with a message when there is none

// Geometry (screen coordinates unless said otherwise).
RECT WindowScreenRect(const Window& window);
RECT ClientScreenRect(const Window& window);
RECT ClientRectOf(const Window& window);  // client coordinates: left and top 0
bool IsTopLevel(const Window& window);
bool IsShown(const Window& window);        // visible, and all its parents too
bool IsEnabledForInput(const Window& window);  // enabled, and all its parents too
HWND TopLevelOf(HWND window);
bool IsSelfOrDescendant(HWND window, HWND ancestor);

// `region` less `cut`: the pieces, still not overlapping.
std::vector<RECT> Subtract(const std::vector<RECT>& region, const RECT& cut);

// Painting helpers (painting.cpp).
void InvalidateWindow(Window& window, const RECT* client_rect, bool erase, bool frame);
// `piece` (screen coordinates) of the window must be drawn again, its frame too if it touches it.
void InvalidateScreenArea(Window& window, const RECT& piece);
// Everything under `screen_rect` that was covered by a window just hidden, moved or destroyed:
// the windows below get it invalidated and erased; the bare desktop is filled.
void Expose(const RECT& screen_rect, HWND below_of);
std::vector<RECT> VisibleRegion(const Window& window, bool whole_window);
// Paints the frames and erases the backgrounds that wait, at once, parents before children: the
// platform does this while it shows, hides or moves windows, leaving only WM_PAINT queued.
void EraseNow();
void PaintFrame(HWND window);  // non-client frame (non_client.cpp)

// Activation (activation.cpp).
enum class ActivationCause { Call, Click, Forced, OtherProgram };
bool Activate(HWND window, ActivationCause cause);
// The active window is going (hidden, disabled or destroyed by the module): activation moves on
// to its owner, else to the next window that can take it, else away from the program.
void MoveActivationFrom(HWND going, bool allow_none);
void BringToTop(HWND window);
void FocusLeaving(HWND going);  // the focus window, or one of its ancestors, is going away

inline constexpr BYTE kKeyDown = 0x80;
inline constexpr BYTE kKeyToggled = 0x01;

// Input (input.cpp): turns the next raw input event into messages; false when there was none.
bool ConvertNextInput();
// Sends WM_SETCURSOR to the window now under the cursor, as after a window went away.
void RefreshCursorShape();
// Moves the real pointer (SetCursorPos) and remembers where it now is.
void SetCursorPosition(POINT position);
// Remembers where an input event says the pointer is, clamped to the screen, without moving
// it; returns the clamped position.
POINT NoteCursorPosition(POINT position);
POINT CursorPosition();  // where the window system last saw the cursor

// Frame layout (non_client.cpp).
struct FrameInsets {
  int left = 0, top = 0, right = 0, bottom = 0;
  int caption = 0;  // height of the caption bar inside the top inset, 0 without one
};
FrameInsets FrameOf(DWORD style, DWORD ex_style);

void ResetState();

}  // namespace window_system
