// The size of the primary display, for pictures that fill it.
#pragma once

#include <optional>
#include <utility>

// Width and height of the primary monitor of the X display $DISPLAY (the whole screen when no
// monitor is marked primary); none when no display can be opened.
std::optional<std::pair<int, int>> PrimaryDisplaySize();
