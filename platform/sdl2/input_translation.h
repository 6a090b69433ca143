// SDL's keyboard, text and mouse events as the platform's InputEvents.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/screen/screen.h"

// Appends what `event` means to `out`, if it is input at all (window events and the rest are
// not; the screen handles those itself). `position` is the pointer's place in frame
// coordinates for mouse events, `time_ms` the screen clock's time.
//
// A key press carries the character it typed: its control character, or the text SDL reports
// just after it, converted to the ANSI set; text with no key press of its own before it (an
// input method's), and every character of a text after the first, comes as Character events.
// Buttons: left 0, right 1, middle 2; the others and the wheel are not input for the platform.
void TranslateInput(const SDL_Event& event, POINT position, std::uint64_t time_ms,
                    std::vector<InputEvent>& out);
