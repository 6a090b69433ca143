// Builders of scripted input for the headless screen, all at an absolute time on its clock.
#pragma once

#include <cstdint>

#include "platform/screen/screen.h"
#include "platform/types.h"

namespace input_events {

// The character is given apart from vk because nothing here derives one from the other.
inline InputEvent KeyDown(WORD vk, BYTE character, bool alt, std::uint64_t time_ms) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyDown;
  e.vk = vk;
  e.character = character;
  e.alt = alt;
  e.time_ms = time_ms;
  return e;
}

inline InputEvent KeyUp(WORD vk, bool alt, std::uint64_t time_ms) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyUp;
  e.vk = vk;
  e.alt = alt;
  e.time_ms = time_ms;
  return e;
}

// Delivery by HeadlessScreen also moves the cursor to `at`, so no MouseMove has to be scripted
// first.
inline InputEvent Button(bool down, POINT at, int button, std::uint64_t time_ms) {
  InputEvent e;
  e.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
  e.position = at;
  e.button = button;
  e.time_ms = time_ms;
  return e;
}

// The target may lie off the screen: on a 640 x 480 HeadlessScreen, (700, 10) is delivered as
// (639, 10).
inline InputEvent MouseMove(POINT to, std::uint64_t time_ms) {
  InputEvent e;
  e.kind = InputEvent::Kind::MouseMove;
  e.position = to;
  e.time_ms = time_ms;
  return e;
}

// For kinds that need only a time; the remaining fields keep InputEvent's defaults.
inline InputEvent Plain(InputEvent::Kind kind, std::uint64_t time_ms) {
  InputEvent e;
  e.kind = kind;
  e.time_ms = time_ms;
  return e;
}

}  // namespace input_events
