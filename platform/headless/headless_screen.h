// A screen with no display: a framebuffer in memory, a virtual clock and a script of input.
// The clock stands still while the program works and jumps when it waits: to the next scripted
// input, or to the deadline (the next timer), so an hour of slides takes no time at all.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen/screen.h"

class HeadlessScreen final : public Screen {
 public:
  // A black screen of width x height pixels, its clock at 0, the cursor at the centre.
  HeadlessScreen(int width, int height);

  int width() const override { return width_; }
  int height() const override { return height_; }
  Surface& frame() override { return surface_; }
  void present(const RECT& dirty) override;
  std::uint64_t now_ms() const override { return now_ms_; }
  std::vector<InputEvent> wait_for_input(std::optional<std::uint64_t> deadline_ms) override;
  POINT cursor_position() const override { return cursor_; }
  void set_cursor_position(POINT position) override;  // clamped to the screen
  void show_cursor(bool visible) override { cursor_visible_ = visible; }

  // ---- For tests and the entry point ----
  // Queues `event` for delivery at event.time_ms (an earlier time than the clock's means "as
  // soon as the program looks"). Events are delivered in time order, equal times in the order
  // they were scripted. A delivered button or move event puts the cursor at its position.
  void script(const InputEvent& event);
  std::size_t scripted_events_left() const { return script_.size(); }

  // The pixel at (x, y) as 0x00RRGGBB; 0 outside the screen.
  std::uint32_t pixel(int x, int y) const;
  // True when every pixel of `rect` (clipped to the screen) is `colour`.
  bool region_is(const RECT& rect, std::uint32_t colour) const;
  // How many pixels of `rect` are `colour`.
  std::size_t count_pixels(const RECT& rect, std::uint32_t colour) const;

  // Writes the screen as an 8-bit RGB PNG file. False, with the reason in `error` (naming the
  // file), when it cannot be written; no half-written file is left behind.
  bool save_png(const std::string& path, std::string& error) const;

  bool cursor_visible() const { return cursor_visible_; }
  std::size_t presents() const { return presents_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  Surface surface_;
  std::uint64_t now_ms_ = 0;
  std::deque<InputEvent> script_;
  POINT cursor_;
  bool cursor_visible_ = true;
  std::size_t presents_ = 0;
};
