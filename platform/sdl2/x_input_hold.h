// The full-screen saver's hold on an X11 desktop, built as X screen lockers are built, so that
// neither the window manager nor any other client can take the input or show over it:
//  - the frame is override-redirect (SdlScreen asks SDL for it), so no window manager maps,
//    unmaps, moves or stacks it, carries it to another desktop or is waited for;
//  - the keyboard and pointer grabs are taken on the root window on SDL's own connection
//    before anything shows, and kept for the saver's whole life: an active grab does not end
//    when another client sets the focus, and the root never stops being viewable;
//  - SDL never learns of focus changes (their events are not selected on the frame), so its
//    own grab-on-focus handling, which ungrabs on every focus change, never runs;
//  - a black backdrop covers the whole root window, whatever outputs there are, and follows
//    its size (RandR);
//  - every change on the root (a window mapped, raised, moved; ours lowered, moved, resized or
//    unmapped by another client) puts the backdrop and the frame back on top, in place and
//    mapped, and the focus back on the frame;
//  - a key or pointer event that reaches the root (the focus was taken meanwhile, the pointer
//    is over the backdrop) is handed on to the frame.
// Nothing needs renewing: the hold reacts to events only, so the saver sleeps between them.
//
// Declared without Xlib's types, which clash with the platform's own names.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

class XInputHold {
 public:
  // How long grabs held by another client (a menu, another locker) are waited for, trying
  // again every kGrabRetryMs.
  static constexpr std::uint32_t kGrabTimeoutMs = 3000;
  static constexpr std::uint32_t kGrabRetryMs = 50;

  // For `frame`, an X11 window of SDL's not yet shown, to be kept at `bounds`: takes both grabs
  // and prepares the backdrop. Null when the grabs cannot be had within kGrabTimeoutMs, with
  // the reason in `error`.
  static std::unique_ptr<XInputHold> Take(SDL_Window* frame, const SDL_Rect& bounds,
                                          std::string& error);
  ~XInputHold();
  XInputHold(const XInputHold&) = delete;
  XInputHold& operator=(const XInputHold&) = delete;

  // Shows the backdrop; call before the frame itself shows, so that the frame is above it.
  void show_backdrop();
  // Once the frame shows: everything on top, the focus on the frame, and SDL told where the
  // pointer is (it learns that from the pointer entering the window, which it is not told).
  void shown();
  // An SDL_SYSWMEVENT: an X event of SDL's connection.
  void handle(const SDL_SysWMmsg& message);

 private:
  XInputHold() = default;
  void keep_on_top();
  void fit_backdrop();
  // Hands a key or pointer event reported on the root to the frame, the pointer's place
  // clamped to it, as if it had happened there.
  void hand_to_frame(void* event);

  void* display_ = nullptr;  // Display* of SDL's connection
  unsigned long root_ = 0;
  unsigned long frame_ = 0;
  unsigned long backdrop_ = 0;
  unsigned long blank_cursor_ = 0;
  SDL_Rect bounds_{0, 0, 0, 0};
  int randr_event_base_ = -1;  // -1 when the server has no RandR
};
