// The seat's keyboard as the platform's key events: the compositor's keymap read with
// xkbcommon, keys as virtual-key codes, and the text they type in the 8-bit ANSI set.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/screen/screen.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

class WaylandKeyboard {
 public:
  WaylandKeyboard();
  ~WaylandKeyboard();
  WaylandKeyboard(const WaylandKeyboard&) = delete;
  WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;

  // Takes the keymap the compositor sent in `fd` (XKB text of `size` bytes); closes `fd`.
  // False when it cannot be read: keys are then not reported.
  bool take_keymap(int fd, std::uint32_t size);
  // Compiles a keymap from XKB rule names (for tests: "us", "fr").
  bool use_layout(const char* layout);
  // The compositor's word on the modifiers and the layout group.
  void set_modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                     std::uint32_t group);

  // Appends the key event of the evdev key `evdev_code` going down (`pressed`) or up: its
  // virtual-key code, Alt, Shift and Control as they stand, and for a key press the character
  // it types (a control character of the platform's, else its text in the ANSI set, else 0).
  void key(std::uint32_t evdev_code, bool pressed, std::uint64_t time_ms,
           std::vector<InputEvent>& out);

  // The compositor's key repeat: `rate` presses a second after `delay_ms` held (rate 0: none).
  void set_repeat(std::int32_t rate, std::int32_t delay_ms);
  // When the key held down next repeats, on the clock key() was given; none when no key is.
  std::optional<std::uint64_t> next_repeat_ms() const;
  // Appends the held key's next press if it is due at `now_ms` (one at most: a screen that was
  // busy does not get a burst of them).
  void repeat_due(std::uint64_t now_ms, std::vector<InputEvent>& out);
  // The keyboard went to another surface: nothing is held any more.
  void release_all() { held_.reset(); }

  // Shift and Control as they stand, for button events.
  bool shift() const;
  bool control() const;

 private:
  bool active(const char* modifier) const;
  void replace(xkb_keymap* keymap);
  InputEvent event_of(std::uint32_t evdev_code, bool pressed, std::uint64_t time_ms) const;

  struct Held {
    std::uint32_t evdev_code;
    std::uint64_t next_ms;
  };

  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  std::int32_t repeat_rate_ = 25;  // the protocol's defaults until the compositor says
  std::int32_t repeat_delay_ms_ = 600;
  std::optional<Held> held_;  // the key that repeats while held
};
