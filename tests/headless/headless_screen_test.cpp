// The headless screen: its clock, its script, its pixels and its PNG files.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/headless/headless_screen.h"
#include "platform/headless/input_events.h"

namespace {

using input_events::KeyDown;
using input_events::MouseMove;

// Drives the headless screen through its script and clock, then through its framebuffer and PNG
// output. Scripted events carry the time they are due; wait_for_input moves the clock to the next
// due time or to the deadline, whichever comes first, and returns the events due then. Delivered
// mouse moves also set the cursor. Saved pictures are read back with libpng and compared with the
// pixels written to the frame.
TEST(headless_screen, ClockJumpsToTheNextScriptedInputOrTheDeadline) {
  HeadlessScreen screen(10, 10);
  screen.script(KeyDown('B', 'b', false, 500));
  screen.script(KeyDown('A', 'a', false, 200));
  screen.script(KeyDown('C', 'c', false, 200));
  // The deadline of 100 comes before the first event at 200, so the clock stops at 100 with
  // nothing delivered.
  EXPECT_TRUE(screen.wait_for_input(100).empty());
  EXPECT_EQ(screen.now_ms(), 100u);
  std::vector<InputEvent> first = screen.wait_for_input(std::nullopt);
  EXPECT_EQ(screen.now_ms(), 200u);
  ASSERT_EQ(first.size(), 2u) << "both events due at 200, in the order scripted";
  EXPECT_EQ(first[0].vk, 'A');
  EXPECT_EQ(first[1].vk, 'C');
  EXPECT_TRUE(screen.wait_for_input(screen.now_ms()).empty()) << "looking costs no time";
  EXPECT_EQ(screen.now_ms(), 200u);
  // The event at 500 ends the wait, so the clock never reaches the deadline of 10,000.
  ASSERT_EQ(screen.wait_for_input(10'000).size(), 1u);
  EXPECT_EQ(screen.now_ms(), 500u);
  EXPECT_TRUE(screen.wait_for_input(std::nullopt).empty()) << "nothing left, no deadline";
  EXPECT_EQ(screen.now_ms(), 500u);
}

TEST(headless_screen, DeliveredMovesPutTheCursorThereClamped) {
  HeadlessScreen screen(50, 40);
  // The cursor starts in the middle: 50 / 2 and 40 / 2.
  EXPECT_EQ(screen.cursor_position().x, 25);
  EXPECT_EQ(screen.cursor_position().y, 20);
  screen.script(MouseMove(POINT{70, -3}, 1));
  std::vector<InputEvent> due = screen.wait_for_input(std::nullopt);
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(screen.cursor_position().x, 49);
  EXPECT_EQ(screen.cursor_position().y, 0);
  // The delivered event carries the clamped position too: 70 becomes 49, the last column.
  EXPECT_EQ(due[0].position.x, 49);
}

// Returns the pixels as 0x00RRGGBB, top row first and without gaps between rows. On failure the
// result is empty and width and height keep the caller's values, so start them at 0 and check them
// before indexing.
std::vector<std::uint32_t> ReadPng(const std::string& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Has to be set after the header is read and before the size is computed: PNG_IMAGE_SIZE depends
  // on it, and the loop below expects three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  std::vector<std::uint32_t> pixels;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    pixels.push_back((std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) |
                     rgb[i + 2]);
  }
  return pixels;
}

TEST(headless_screen, SavedPngHoldsTheFramebuffer) {
  HeadlessScreen screen(3, 2);
  Surface& f = screen.frame();
  f.pixels[0] = 0x123456;
  // Row 1, column 2. The frame is addressed by its stride, but the picture read back is packed, so
  // there the same pixel is 1 * 3 + 2 = 5.
  f.pixels[f.stride + 2] = 0xFF8000;
  EXPECT_EQ(screen.pixel(2, 1), 0xFF8000u);
  EXPECT_EQ(screen.pixel(3, 1), 0u) << "outside";
  EXPECT_TRUE(screen.region_is(RECT{1, 0, 3, 1}, 0));
  EXPECT_EQ(screen.count_pixels(RECT{0, 0, 3, 2}, 0), 4u);

  std::string path = (std::filesystem::temp_directory_path() / "user_headless_test.png").string();
  std::string error;
  ASSERT_TRUE(screen.save_png(path, error)) << error;
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels = ReadPng(path, width, height);
  // Deleted before the size checks, because a failed ASSERT leaves the test at once and the file
  // would stay behind.
  std::remove(path.c_str());
  ASSERT_EQ(width, 3);
  ASSERT_EQ(height, 2);
  EXPECT_EQ(pixels[0], 0x123456u);
  EXPECT_EQ(pixels[5], 0xFF8000u);
  EXPECT_EQ(pixels[1], 0u);
}

TEST(headless_screen, UnwritablePngNamesTheFileAndLeavesNothing) {
  HeadlessScreen screen(2, 2);
  std::string path = "/nonexistent-dir-for-kovashow/tick-0001.png";
  std::string error;
  EXPECT_FALSE(screen.save_png(path, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

}  // namespace
