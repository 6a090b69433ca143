/*
 * Simulates a display in memory: drawing goes through surface_, which points into pixels_, while
 * time and input come from now_ms_ and script_. script() keeps the queue sorted by time;
 * wait_for_input() moves the clock, takes the due events off the front and returns them. The pixel
 * readers see the framebuffer as it is at that moment, whether or not present() was called.
 */
#include "platform/headless/headless_screen.h"

#include <algorithm>

#include "platform/headless/png_writer.h"

// width_ and height_ are declared before pixels_ and cursor_, so they are already raised to at
// least 1 when those are built from them.
HeadlessScreen::HeadlessScreen(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0),
      cursor_{static_cast<INT>(width_ / 2), static_cast<INT>(height_ / 2)} {
  surface_.pixels = pixels_.data();
  surface_.width = width_;
  surface_.height = height_;
  surface_.stride = width_;
}

void HeadlessScreen::present(const RECT&) { ++presents_; }

void HeadlessScreen::set_cursor_position(POINT position) {
  cursor_.x = std::clamp<INT>(position.x, 0, static_cast<INT>(width_ - 1));
  cursor_.y = std::clamp<INT>(position.y, 0, static_cast<INT>(height_ - 1));
}

void HeadlessScreen::script(const InputEvent& event) {
  // Stable: after every event at the same time or earlier.
  auto at = std::upper_bound(
      script_.begin(), script_.end(), event,
      [](const InputEvent& a, const InputEvent& b) { return a.time_ms < b.time_ms; });
  script_.insert(at, event);
}

std::vector<InputEvent> HeadlessScreen::wait_for_input(std::optional<std::uint64_t> deadline_ms) {
  if (!script_.empty()) {
    std::uint64_t next = script_.front().time_ms;
    // With the clock at 100 and a deadline of 150, an event at 120 moves the clock to 120; one at
    // 200 stays queued and the clock ends at 150.
    if (next > now_ms_ && (!deadline_ms || next <= *deadline_ms)) now_ms_ = next;
  }
  std::vector<InputEvent> due;
  while (!script_.empty() && script_.front().time_ms <= now_ms_) {
    InputEvent e = script_.front();
    script_.pop_front();
    // An event scripted for 50 but collected at 100 is reported at 100, so delivered times never
    // run backwards.
    e.time_ms = std::max(e.time_ms, now_ms_);
    if (e.kind == InputEvent::Kind::MouseMove || e.kind == InputEvent::Kind::ButtonDown ||
        e.kind == InputEvent::Kind::ButtonUp) {
      set_cursor_position(e.position);
      e.position = cursor_;
    }
    due.push_back(e);
  }
  // With neither due events nor a deadline the result is empty at once and the clock stays put;
  // nothing here blocks.
  if (due.empty() && deadline_ms && *deadline_ms > now_ms_) now_ms_ = *deadline_ms;
  return due;
}

std::uint32_t HeadlessScreen::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

std::size_t HeadlessScreen::count_pixels(const RECT& rect, std::uint32_t colour) const {
  int left = std::max<int>(rect.left, 0), top = std::max<int>(rect.top, 0);
  int right = std::min<int>(rect.right, width_), bottom = std::min<int>(rect.bottom, height_);
  std::size_t count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) if (pixel(x, y) == colour) ++count;
  }
  return count;
}

bool HeadlessScreen::region_is(const RECT& rect, std::uint32_t colour) const {
  int left = std::max<int>(rect.left, 0), top = std::max<int>(rect.top, 0);
  int right = std::min<int>(rect.right, width_), bottom = std::min<int>(rect.bottom, height_);
  // Needed for rectangles wholly outside: extents of -2 and -3 would multiply to 6 while the count
  // is 0.
  if (left >= right || top >= bottom) return true;
  return count_pixels(rect, colour) ==
         static_cast<std::size_t>(right - left) * static_cast<std::size_t>(bottom - top);
}

bool HeadlessScreen::save_png(const std::string& path, std::string& error) const {
  return WritePng(path, pixels_.data(), width_, height_, width_, error);
}
