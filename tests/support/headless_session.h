// Test support for in-process tests on the headless screen.
//
//   HeadlessSession session(1024, 768);   // fresh screen installed, window system reset
//   HWND w = CreateWindowEx(...);
//   session.key_press(VK_SPACE, ' ', false, 1000);  // a key press one second from now
//   session.run_until([&] { return !IsWindow(w); }, 60'000);
//   EXPECT_EQ(session.screen().pixel(10, 10), 0x000000u);
//
// Constructing a session installs a new HeadlessScreen of the given size (clock at 0, cursor at
// the centre), resets the window system (ResetWindowSystem: no windows, classes, queue, timers,
// hooks, registered messages, focus, activation, capture or quit state), clears the fault plans
// (ClearFaults) and removes any pen extension. Its destructor does the same resets and
// uninstalls the screen. One session at a time; tests run one after another.
//
// While a session lives, a GetMessage that could wait for ever (no timer, no script left)
// throws HeadlessSession::Starved instead of ending the program, so a test of a message loop
// fails rather than hangs.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string_view>

#include "platform/headless/headless_screen.h"
#include "platform/headless/input_events.h"
#include "platform/types.h"

class HeadlessSession {
 public:
  struct Starved : std::runtime_error {
    Starved() : std::runtime_error("GetMessage would wait for ever: no timer and no input") {}
  };

  explicit HeadlessSession(int width = 640, int height = 480);
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  HeadlessScreen& screen() { return screen_; }
  std::uint64_t now_ms() const { return screen_.now_ms(); }

  // Scripts input `delay_ms` after the clock's present reading. A key press is a key-down with
  // its character followed by a key-up; a click is a button-down and button-up at `at`.
  void key_press(WORD vk, BYTE character = 0, bool alt = false, std::uint64_t delay_ms = 0);
  void click(POINT at, int button = 0, std::uint64_t delay_ms = 0);
  void move_to(POINT to, std::uint64_t delay_ms = 0);
  void focus_lost(std::uint64_t delay_ms = 0);
  // Types `text` (8-bit ANSI): letters, digits and blanks as key presses with their characters
  // (the virtual key of the capital letter or digit), other characters as character input.
  void type_text(std::string_view text, std::uint64_t delay_ms = 0);
  // Scripts any event at its own time_ms (absolute).
  void script(const InputEvent& event) { screen_.script(event); }

  // Runs the message loop (retrieve, TranslateMessage, DispatchMessage) until `done()` holds,
  // WM_QUIT is retrieved, the clock would pass `limit_ms` (absolute), or nothing can ever come.
  // `done` is checked before the first message and after each. True when `done()` held.
  bool run_until(const std::function<bool()>& done, std::uint64_t limit_ms);
  // Runs the loop until the clock reaches `until_ms` (absolute; what is due at that time is
  // handled), WM_QUIT or nothing more can come.
  void run_until_time(std::uint64_t until_ms);
  void run_for(std::uint64_t duration_ms) { run_until_time(now_ms() + duration_ms); }

  // The WM_QUIT the loop retrieved, if any, and its word parameter.
  bool quit_received() const { return quit_received_; }
  WPARAM quit_code() const { return quit_code_; }

 private:
  HeadlessScreen screen_;
  bool quit_received_ = false;
  WPARAM quit_code_ = 0;
};
