// The screen on a real display through SDL2.
//
// The frame lives in the window's own surface when that has the frame's size and pixel format,
// and present() shows the changed part; otherwise it lives in memory, and present() uploads
// the changed part to a streaming texture and shows it, so what the windows drew stays until they draw again, also when the desktop asks
// for the window to be drawn afresh. In full-screen mode the frame covers the primary display
// (SDL's display 0) and everything else is covered in black. On X11 the saver holds the desktop
// as X screen lockers do (see XInputHold): both grabs are taken before anything shows, and when
// they cannot be had Open() fails with input_refused set; another program taking the focus,
// opening or raising a window, or the window manager changing desktops changes nothing the
// module sees, so no FocusLost is reported. Elsewhere (Wayland) SDL's own grabs and
// full-screen state are what there is. A windowed screen and one inside a foreign window grab
// nothing: the first holds the set-up dialogs or lets a person try the saver out, and takes the
// keyboard focus on opening so that typing goes to it at once; in the second the host program
// holds the input and, for the saver, the screen reports none.
// Closing our window from the desktop (its close button) is reported as CloseRequest.
//
// set_cursor_position() moves the real pointer (the window system calls it for SetCursorPos
// only); a warp makes a motion event of its own, so a position the pointer is already at leaves
// it where it is.
//
// Time is SDL's millisecond clock; wait_for_input() sleeps in SDL_WaitEventTimeout, so an idle
// screen costs no CPU.
// Cursor positions are frame coordinates: the pointer's place on the desktop less the frame
// window's origin, clamped to the frame.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen/screen.h"
#include "platform/sdl2/desktop_request.h"
#include "platform/sdl2/x_input_hold.h"
#include "platform/sdl2/sdl_handles.h"

class SdlScreen final : public Screen {
 public:
  // Opens the display as `request` asks. Null, with the reason in `error`, when the display
  // cannot be opened or drawn on, or (input_refused set) when the saver cannot hold the input.
  static std::unique_ptr<SdlScreen> Open(const DesktopRequest& request, std::string& error,
                                         bool& input_refused);
  ~SdlScreen() override;

  int width() const override { return frame_.width; }
  int height() const override { return frame_.height; }
  Surface& frame() override { return frame_; }
  void present(const RECT& dirty) override;
  std::uint64_t now_ms() const override;
  std::vector<InputEvent> wait_for_input(std::optional<std::uint64_t> deadline_ms) override;
  POINT cursor_position() const override;
  void set_cursor_position(POINT position) override;
  void show_cursor(bool visible) override;

 private:
  // A black window over a display other than the primary one.
  struct Cover {
    SdlWindow window;
    SdlRenderer renderer;
  };

  SdlScreen() = default;
  bool open_full_screen(const std::string& title, std::string& error, bool& input_refused);
  bool cover_other_displays(const std::string& title, std::string& error);
  bool open_windowed(int width, int height, const std::string& title, std::string& error);
  bool open_foreign(std::uintptr_t window_id, const std::string& source, std::string& error);
  bool prepare_frame(std::string& error);
  bool prepare_texture(std::string& error);
  void leave_window_surface();
  bool open_cover(const SDL_Rect& bounds, const std::string& title, std::string& error);
  void take_focus();

  void show_frame();  // draws the whole texture to the window
  void handle_window_event(const SDL_WindowEvent& event);
  void handle_held_window_event(const SDL_WindowEvent& event);
  void translate(const SDL_Event& event, std::vector<InputEvent>& out);
  POINT frame_point(Uint32 window_id, int x, int y) const;
  POINT clamped(int x, int y) const;

  SdlVideo video_;
  std::uint64_t start_ticks_ = 0;
  std::vector<Cover> covers_;
  SdlWindow window_;
  SdlRenderer renderer_;
  SdlTexture texture_;
  std::vector<std::uint32_t> pixels_;
  Surface frame_;
  // The frame's pixels are the window's own surface (no renderer, texture or pixels_), while
  // the window keeps the frame's size.
  bool in_window_surface_ = false;
  // Windowed: focus moved away from the window during the events being read, reported as
  // FocusLost unless it came back meanwhile.
  bool focus_leaving_ = false;
  bool focus_lost_ = false;  // FocusLost was reported and no FocusGained since
  // Full screen on X11: the hold on the desktop.
  std::unique_ptr<XInputHold> x_hold_;
  bool held_ = false;  // full screen: the input is held (on X11 by x_hold_, else by SDL)
  bool reports_input_ = true;  // false inside a host's window that holds the input
  bool warped_ = false;        // set_cursor_position() has moved the pointer
  // Modifier keys down as the screen opened, until they are let go.
  std::bitset<SDL_NUM_SCANCODES> held_at_start_;
};
