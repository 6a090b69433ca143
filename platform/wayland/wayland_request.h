// What the saver asks of a Wayland compositor, and why it may be refused. Free of Wayland
// headers: the program entry includes it to choose its screen.
#pragma once

#include <memory>
#include <string>

#include "platform/screen/screen.h"

struct WaylandRequest {
  enum class Kind {
    Saver,   // every output covered: the session locked, else overlays, else a full-screen
             // window (a compositor with neither)
    Window,  // an ordinary window of width x height titled `title` (the set-up dialogs, or
             // the saver tried out in a window); nothing held
  };
  Kind kind = Kind::Saver;
  bool lock = false;  // Saver: password protection is on, lock the session where offered
  int width = 0;      // Window only, in logical pixels
  int height = 0;
  std::string title;
};

enum class WaylandFailure {
  None,
  NotOffered,              // no compositor, or it lacks what the saver needs: use another screen
  SessionLockedElsewhere,  // another locker holds the session
  Broken,                  // the compositor failed the saver on the way
};

// The Wayland screen for `request` (see WaylandScreen). Null, with the kind of failure and a
// one-line reason, when it cannot be had.
std::unique_ptr<Screen> CreateWaylandScreen(const WaylandRequest& request,
                                            WaylandFailure& failure, std::string& error);
