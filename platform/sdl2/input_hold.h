// Keeps the keyboard and the pointer with the saver's full-screen window, whatever other X
// clients do. SDL lets go of both whenever its window loses the X input focus (to a program
// that starts, a notification, another client's XSetInputFocus) and takes them back only when
// the focus returns, which may never happen. So the screen calls take() after every loss of the
// focus and on a short timer, as X screen lockers do: it grabs both again (renewing a grab that
// is still held costs nothing), gives the focus back to the window when another has it, and
// raises the covers and then the window over whatever was opened since.
//
// Only on X11; elsewhere (Wayland) SDL's own grab is all there is, and take() does nothing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

class InputHold {
 public:
  // `frame` takes the input; `covers` are the screen's other windows, which count as its own
  // when they have the focus.
  InputHold(SDL_Window* frame, const std::vector<SDL_Window*>& covers);

  void take();

  // Milliseconds between two take() calls when nothing else calls for one: a grab refused
  // because another client held one at that moment is taken at the latest this much later.
  static constexpr std::uint64_t kRenewMs = 1000;

 private:
  SDL_Window* frame_window_;
  std::vector<SDL_Window*> cover_windows_;
  void* display_ = nullptr;  // the X Display of SDL's connection, null when not X11
  unsigned long frame_ = 0;
  std::vector<unsigned long> covers_;
  bool held_before_ = false;  // the last take() had both grabs
};
