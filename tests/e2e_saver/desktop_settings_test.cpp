// The desktop screen's reading of its environment, which needs no display.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl2/desktop_request.h"

namespace {

using Mode = DesktopRequest::Mode;

// The environment's variables mean the same whatever the module shows.
constexpr DesktopUse kUses[] = {DesktopUse::Saver, DesktopUse::Dialogs};

// Labels each failure message with the use, since one test body runs for both entries of kUses and
// a bare line number would not tell them apart.
const char* NameOf(DesktopUse use) { return use == DesktopUse::Saver ? "saver" : "dialogs"; }

// Builds an environment with an X display and no Wayland one, so window ids are acceptable and
// only the window settings vary. The braces fill DesktopEnvironment by position: DISPLAY,
// WAYLAND_DISPLAY, the window size, XSCREENSAVER_WINDOW, then the host's choice. Tests that need
// another display write the same five in that order.
DesktopEnvironment X11(std::string windowed, std::string xscreensaver_window = "",
                       HostWindow host = {}) {
  return DesktopEnvironment{":0", "", std::move(windowed), std::move(xscreensaver_window),
                            std::move(host)};
}

// The sizes include both ends of the accepted range: 1 is the smallest side and 32767 the largest.
TEST(DesktopRequestTest, ReadsTheWindowSize) {
  struct Case {
    const char* windowed;
    int width;
    int height;
  };
  for (DesktopUse use : kUses) {
    for (const Case& c :
         {Case{"800x600", 800, 600}, Case{"1x1", 1, 1}, Case{"32767x200", 32767, 200}}) {
      std::string error;
      std::optional<DesktopRequest> request = ReadDesktopRequest(X11(c.windowed), use, error);
      // ASSERT_TRUE leaves the test at once on failure, so the lines below never dereference an
      // empty optional; the remaining cases are then not run.
      ASSERT_TRUE(request) << NameOf(use) << " " << c.windowed << ": " << error;
      EXPECT_EQ(request->mode, Mode::Windowed) << NameOf(use) << " " << c.windowed;
      EXPECT_EQ(request->width, c.width) << NameOf(use) << " " << c.windowed;
      EXPECT_EQ(request->height, c.height) << NameOf(use) << " " << c.windowed;
    }
  }
}

TEST(DesktopRequestTest, RefusesWindowSizesThatAreNotTwoSides) {
  for (DesktopUse use : kUses) {
    // Each string breaks one rule: a missing side, a zero or signed side, a third number, a
    // leading space, a capital X, or no digits. 32768 is one past the largest side, and
    // 99999999999 does not fit in 32 bits, so it must be refused rather than wrap to a smaller
    // number.
    for (const char* windowed : {"800", "800x", "x600", "0x600", "800x0", "-800x600", "800x600x2",
                                 " 800x600", "800X600", "32768x600", "800x99999999999", "axb"}) {
      std::string error;
      EXPECT_FALSE(ReadDesktopRequest(X11(windowed), use, error)) << NameOf(use) << " " << windowed;
      // The whole message is compared, with the refused text quoted unchanged, so rewording it or
      // moving the 32767 limit means changing this line too.
      EXPECT_EQ(error, std::string("KOVASHOW_WINDOWED=\"") + windowed +
                           "\" is not WIDTHxHEIGHT (two numbers from 1 to 32767, such as 800x600)");
    }
  }
}

TEST(DesktopRequestTest, ReadsTheHostWindowInHexOrDecimalAndPrefersIt) {
  struct Case {
    const char* id;
    std::uintptr_t window;
  };
  for (DesktopUse use : kUses) {
    // 0x2a00007 and 44040199 are the same number, so the first and last cases ask for one window
    // in two notations; the middle one allows a capital X in the prefix.
    for (const Case& c :
         {Case{"0x2a00007", 0x2a00007}, Case{"0X1F", 0x1f}, Case{"44040199", 44040199}}) {
      std::string error;
      // A valid size goes in with the id, so getting Mode::Foreign shows that the id wins.
      std::optional<DesktopRequest> request = ReadDesktopRequest(X11("800x600", c.id), use, error);
      ASSERT_TRUE(request) << NameOf(use) << " " << c.id << ": " << error;
      EXPECT_EQ(request->mode, Mode::Foreign) << NameOf(use) << " " << c.id;
      EXPECT_EQ(request->foreign_window, c.window) << NameOf(use) << " " << c.id;
    }
    // Zero is refused in both notations, as is a prefix without digits. Hex digits need the
    // prefix, so 12ab fails, and 0x12g fails for its trailing letter.
    for (const char* id : {"0", "0x", "0x0", "window", "12ab", "0x12g"}) {
      std::string error;
      EXPECT_FALSE(ReadDesktopRequest(X11("", id), use, error)) << NameOf(use) << " " << id;
      EXPECT_NE(error.find("is not a window id"), std::string::npos) << id << ": " << error;
    }
  }
}

// A host's command line names the window to draw into: --window-id wins over
// XSCREENSAVER_WINDOW, --root takes XSCREENSAVER_WINDOW when it is set and the root window (0)
// when not.
TEST(DesktopRequestTest, TheHostsCommandLineNamesTheWindow) {
  struct Case {
    const char* name;
    const char* xscreensaver_window;
    // Filled as {root asked for, text of --window-id}.
    HostWindow host;
    // Zero is a valid result only by way of --root; the text "0" is refused as an id.
    std::uintptr_t window;
    // Where the id came from: --root with the variable set reports XSCREENSAVER_WINDOW, not
    // --root.
    const char* source;
  };
  for (const Case& c : {
           // 0x51 is 81, so the first two cases expect the same window, the second in decimal and
           // against a competing 0x99.
           Case{"window id", "", {false, "0x51"}, 0x51, "--window-id"},
           Case{"window id over the variable", "0x99", {false, "81"}, 81, "--window-id"},
           Case{"root", "", {true, ""}, 0, "--root"},
           Case{"root in the host's window", "0x99", {true, ""}, 0x99, "XSCREENSAVER_WINDOW"},
       }) {
    std::string error;
    std::optional<DesktopRequest> request =
        ReadDesktopRequest(X11("800x600", c.xscreensaver_window, c.host), DesktopUse::Saver, error);
    ASSERT_TRUE(request) << c.name << ": " << error;
    EXPECT_EQ(request->mode, Mode::Foreign) << c.name;
    EXPECT_EQ(request->foreign_window, c.window) << c.name;
    EXPECT_EQ(request->foreign_source, c.source) << c.name;
    EXPECT_TRUE(request->host_holds_input) << c.name;
  }
  // The set-up dialogs in a host's window still take their input.
  std::string dialogs_error;
  std::optional<DesktopRequest> dialogs =
      ReadDesktopRequest(X11("", "0x99"), DesktopUse::Dialogs, dialogs_error);
  ASSERT_TRUE(dialogs) << dialogs_error;
  EXPECT_FALSE(dialogs->host_holds_input);
  std::string error;
  // A malformed --window-id is an error naming that option, not a reason to fall back to full
  // screen.
  EXPECT_FALSE(ReadDesktopRequest(X11("", "", {false, "0x"}), DesktopUse::Saver, error));
  EXPECT_EQ(error, "--window-id \"0x\" is not a window id (a number such as 0x2a00007)");
  EXPECT_FALSE(ReadDesktopRequest({"", "wayland-0", "", "", {true, ""}}, DesktopUse::Saver, error));
  EXPECT_EQ(error, "--root names an X window, but DISPLAY is unset");
}

// With nothing asked, the saver takes the whole display and the dialogs get a desktop window
// of the smallest desktop's size; each window says what it is for.
TEST(DesktopRequestTest, EachUseHasAScreenOfItsOwnWhenNothingIsAsked) {
  struct Case {
    DesktopUse use;
    Mode mode;
    // Full screen expects 0 by 0: the request carries no size of its own in that mode.
    int width;
    int height;
    const char* title;
  };
  for (const Case& c : {Case{DesktopUse::Saver, Mode::FullScreen, 0, 0, "kovashow"},
                        Case{DesktopUse::Dialogs, Mode::Windowed, 640, 480, "kovashow set-up"}}) {
    std::string error;
    std::optional<DesktopRequest> request = ReadDesktopRequest(X11(""), c.use, error);
    ASSERT_TRUE(request) << NameOf(c.use) << ": " << error;
    EXPECT_EQ(request->mode, c.mode) << NameOf(c.use);
    EXPECT_EQ(request->width, c.width) << NameOf(c.use);
    EXPECT_EQ(request->height, c.height) << NameOf(c.use);
    EXPECT_EQ(request->title, c.title) << NameOf(c.use);
    // A size of the person's own choosing keeps the window's title.
    std::optional<DesktopRequest> sized = ReadDesktopRequest(X11("320x200"), c.use, error);
    ASSERT_TRUE(sized) << NameOf(c.use) << ": " << error;
    EXPECT_EQ(sized->title, c.title) << NameOf(c.use);
  }
}

TEST(DesktopRequestTest, NeedsADisplayAndPicksItsDriver) {
  std::string error;
  for (DesktopUse use : kUses) {
    EXPECT_FALSE(ReadDesktopRequest(DesktopEnvironment{}, use, error)) << NameOf(use);
    EXPECT_EQ(error,
              "no display (DISPLAY and WAYLAND_DISPLAY are unset); run it on a desktop, or set "
              "KOVASHOW_SCREEN=WIDTHxHEIGHT for the headless screen");
  }

  // With both displays set, X11 is chosen; the Wayland driver is expected only when DISPLAY is
  // empty.
  std::optional<DesktopRequest> both = ReadDesktopRequest({":1", "wayland-0", "", "", {}}, DesktopUse::Saver, error);
  ASSERT_TRUE(both);
  EXPECT_EQ(both->mode, Mode::FullScreen);
  EXPECT_EQ(both->video_driver, "x11");
  std::optional<DesktopRequest> wayland = ReadDesktopRequest({"", "wayland-0", "", "", {}}, DesktopUse::Dialogs, error);
  ASSERT_TRUE(wayland);
  EXPECT_EQ(wayland->video_driver, "wayland");
  // An X window id means nothing to a Wayland-only desktop.
  EXPECT_FALSE(ReadDesktopRequest({"", "wayland-0", "", "0x400001", {}}, DesktopUse::Saver, error));
  // The message starts with the source of the id, here the variable, where the --root case above
  // names the option.
  EXPECT_EQ(error, "XSCREENSAVER_WINDOW names an X window, but DISPLAY is unset");
}

}  // namespace
