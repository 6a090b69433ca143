// The non-client frame: its layout, what a point over it hits, and its painting.
#pragma once

#include "platform/types.h"
#include "platform/user/window_state.h"

namespace window_system {

// HTCLIENT, HTCAPTION, HTSYSMENU, HTBORDER or HTNOWHERE for a screen point.
INT HitTest(const Window& window, POINT screen_point);

}  // namespace window_system
