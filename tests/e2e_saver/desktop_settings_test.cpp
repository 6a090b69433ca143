// The desktop screen's reading of its environment and of typed text, which need no display.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl2/ansi_text.h"
#include "platform/sdl2/desktop_request.h"

namespace {

using Mode = DesktopRequest::Mode;

DesktopEnvironment X11(std::string windowed, std::string xscreensaver_window = "") {
  return DesktopEnvironment{":0", "", std::move(windowed), std::move(xscreensaver_window)};
}

TEST(DesktopRequestTest, ReadsTheWindowSize) {
  struct Case {
    const char* windowed;
    int width;
    int height;
  };
  for (const Case& c : {Case{"800x600", 800, 600}, Case{"1x1", 1, 1}, Case{"32767x200", 32767, 200}}) {
    std::string error;
    std::optional<DesktopRequest> request = ReadDesktopRequest(X11(c.windowed), error);
    ASSERT_TRUE(request) << c.windowed << ": " << error;
    EXPECT_EQ(request->mode, Mode::Windowed) << c.windowed;
    EXPECT_EQ(request->width, c.width) << c.windowed;
    EXPECT_EQ(request->height, c.height) << c.windowed;
  }
}

TEST(DesktopRequestTest, RefusesWindowSizesThatAreNotTwoSides) {
  for (const char* windowed : {"800", "800x", "x600", "0x600", "800x0", "-800x600", "800x600x2",
                               " 800x600", "800X600", "32768x600", "800x99999999999", "axb"}) {
    std::string error;
    EXPECT_FALSE(ReadDesktopRequest(X11(windowed), error)) << windowed;
    EXPECT_EQ(error, std::string("KOVASHOW_WINDOWED=\"") + windowed +
                         "\" is not WIDTHxHEIGHT (two numbers from 1 to 32767, such as 800x600)");
  }
}

TEST(DesktopRequestTest, ReadsTheHostWindowInHexOrDecimalAndPrefersIt) {
  struct Case {
    const char* id;
    std::uintptr_t window;
  };
  for (const Case& c : {Case{"0x2a00007", 0x2a00007}, Case{"0X1F", 0x1f}, Case{"44040199", 44040199}}) {
    std::string error;
    std::optional<DesktopRequest> request = ReadDesktopRequest(X11("800x600", c.id), error);
    ASSERT_TRUE(request) << c.id << ": " << error;
    EXPECT_EQ(request->mode, Mode::Foreign) << c.id;
    EXPECT_EQ(request->foreign_window, c.window) << c.id;
  }
  for (const char* id : {"0", "0x", "0x0", "window", "12ab", "0x12g"}) {
    std::string error;
    EXPECT_FALSE(ReadDesktopRequest(X11("", id), error)) << id;
    EXPECT_NE(error.find("is not a window id"), std::string::npos) << id << ": " << error;
  }
}

TEST(DesktopRequestTest, NeedsADisplayAndPicksItsDriver) {
  std::string error;
  EXPECT_FALSE(ReadDesktopRequest(DesktopEnvironment{}, error));
  EXPECT_EQ(error,
            "no display (DISPLAY and WAYLAND_DISPLAY are unset); run it on a desktop, or set "
            "KOVASHOW_SCREEN=WIDTHxHEIGHT for the headless screen");

  std::optional<DesktopRequest> both = ReadDesktopRequest({":1", "wayland-0", "", ""}, error);
  ASSERT_TRUE(both);
  EXPECT_EQ(both->mode, Mode::FullScreen);
  EXPECT_EQ(both->video_driver, "x11");
  std::optional<DesktopRequest> wayland = ReadDesktopRequest({"", "wayland-0", "", ""}, error);
  ASSERT_TRUE(wayland);
  EXPECT_EQ(wayland->video_driver, "wayland");
  // An X window id means nothing to a Wayland-only desktop.
  EXPECT_FALSE(ReadDesktopRequest({"", "wayland-0", "", "0x400001"}, error));
  EXPECT_EQ(error, "XSCREENSAVER_WINDOW names an X window, but DISPLAY is unset");
}

TEST(AnsiTextTest, TypedTextInTheAnsiSet) {
  struct Case {
    const char* utf8;
    std::string ansi;
  };
  const Case cases[] = {
      {"a", "a"},
      {"\xC3\xA9", "\xE9"},                      // é
      {"\xE2\x82\xAC", "\x80"},                  // the euro sign, one of the page's own
      {"\xC5\x92\xC5\xBE\xC5\xB8", "\x8C\x9E\x9F"},  // Œ ž Ÿ
      {"\xC3\xBF", "\xFF"},                      // ÿ, the last of Latin-1
      {"\xD0\x96", ""},                          // Ж has no place in the page
      {"\xC2\x81", ""},                          // a C1 control is not a character of the page
      {"\xF0\x9F\x98\x80x", "x"},                // a four-byte character, then a letter
      {"\xC3", ""},                              // cut short
      {"\xC0\xA9", ""},                          // an overlong ©
      {"\xE9t\xC3\xA9", "t\xE9"},                // a stray Latin-1 byte is not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(AnsiFromUtf8(c.utf8), c.ansi) << c.utf8;
}

}  // namespace
