// What the saver asks of a Wayland compositor, and why it may be refused. Free of Wayland
// headers: the program entry includes it to choose its screen.
#pragma once

#include <memory>
#include <string>

#include "platform/screen/screen.h"

struct WaylandRequest {
  bool lock = false;  // password protection is on: lock the session where the compositor can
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
