#include "platform/sdl2/input_hold.h"

#include <algorithm>

#include "platform/screen/input_held_notice.h"
#include "platform/sdl2/x_window.h"

InputHold::InputHold(SDL_Window* frame, const std::vector<SDL_Window*>& covers)
    : frame_window_(frame), cover_windows_(covers) {
  Display* display = nullptr;
  frame_ = XWindowOf(frame, &display);
  if (frame_ == 0) return;
  display_ = display;
  for (SDL_Window* cover : covers) {
    if (Window window = XWindowOf(cover, &display)) covers_.push_back(window);
  }
}

void InputHold::take() {
  if (display_ == nullptr) return;
  Display* display = static_cast<Display*>(display_);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  const bool ours =
      focus == frame_ || std::find(covers_.begin(), covers_.end(), focus) != covers_.end();
  if (!ours) {
    // Another window has the focus and so, most likely, came up over ours. SDL raises through
    // the window manager (a managed window is not the root's child, so a plain XRaiseWindow
    // would only restack it inside its frame); the frame last, on top.
    for (SDL_Window* cover : cover_windows_) SDL_RaiseWindow(cover);
    SDL_RaiseWindow(frame_window_);
    XSetInputFocus(display, frame_, RevertToParent, CurrentTime);
  }
  const int keyboard =
      XGrabKeyboard(display, frame_, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  // Confined to the frame, as SDL's own grab is; events over the covers still reach them.
  const int pointer =
      XGrabPointer(display, frame_, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                   GrabModeAsync, GrabModeAsync, frame_, None, CurrentTime);
  XFlush(display);
  // Said once both grabs were had at two takes in a row: SDL lets go of them while the
  // window's first focus events come in, so the first take alone proves no hold.
  const bool held = keyboard == GrabSuccess && pointer == GrabSuccess;
  if (held && held_before_) AnnounceInputHeld();
  held_before_ = held;
}
