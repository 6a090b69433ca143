/*
 * Turns environment variables and the command line's host window into one DesktopRequest, opening
 * no display. FromProcess takes the snapshot and ReadDesktopRequest decides from it alone, so a
 * caller can pass a hand-made environment. The first source that is set decides: a bad value there
 * ends with an error rather than falling through to the next source.
 */
#include "platform/sdl2/desktop_request.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The whole of `text` as a number in `base`; empty when anything else is there.
template <typename Number>
std::optional<Number> WholeNumber(std::string_view text, int base) {
  // A value-initialised number satisfies the compiler; it is returned only after the checks below
  // pass.
  Number value{};
  const char* end = text.data() + text.size();
  auto [stop, failure] = std::from_chars(text.data(), end, value, base);
  // from_chars stops at the first character it cannot use, so "800a" parses as 800 with `stop`
  // short of the end and is refused here. Leading blanks, a plus sign and overflow are refused as
  // well.
  if (text.empty() || failure != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<int> ScreenSide(std::string_view text) {
  std::optional<int> side = WholeNumber<int>(text, 10);
  if (!side || *side < 1 || *side > kMaxScreenSide) return std::nullopt;
  return side;
}

std::optional<std::uintptr_t> WindowId(std::string_view text) {
  std::optional<std::uintptr_t> id;
  // from_chars takes no 0x prefix, so it is cut off first: "0x2a00007" is read as "2a00007",
  // giving 44040199. A bare "0x" goes to the decimal branch and fails at the 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    id = WholeNumber<std::uintptr_t>(text.substr(2), 16);
  } else {
    id = WholeNumber<std::uintptr_t>(text, 10);
  }
  // Zero stands for the root window in a request, so it may not come from a typed id.
  if (id && *id == 0) return std::nullopt;
  return id;
}

}  // namespace

DesktopEnvironment DesktopEnvironment::FromProcess(const HostWindow& host) {
  return {Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("KOVASHOW_WINDOWED"),
          Variable("XSCREENSAVER_WINDOW"), host};
}

std::optional<DesktopRequest> ReadDesktopRequest(const DesktopEnvironment& environment,
                                                 DesktopUse use, std::string& error) {
  if (environment.display.empty() && environment.wayland_display.empty()) {
    error = "no display (DISPLAY and WAYLAND_DISPLAY are unset); run it on a desktop, or set "
            "KOVASHOW_SCREEN=WIDTHxHEIGHT for the headless screen";
    return std::nullopt;
  }
  DesktopRequest request;
  request.video_driver = environment.display.empty() ? "wayland" : "x11";
  request.title = use == DesktopUse::Saver ? kSaverTitle : kDialogsTitle;
  // The window a host names: on the command line, else in XSCREENSAVER_WINDOW.
  const HostWindow& host = environment.host;
  std::string id_text, source;
  if (!host.window_id.empty()) {
    id_text = host.window_id;
    source = "--window-id";
  } else if (!environment.xscreensaver_window.empty()) {
    id_text = environment.xscreensaver_window;
    source = "XSCREENSAVER_WINDOW";
  } else if (host.root) {
    source = "--root";
  }
  if (!source.empty()) {
    // With --root alone `id_text` stays empty and this zero survives; otherwise the parsed text
    // replaces it.
    std::optional<std::uintptr_t> id = std::uintptr_t{0};  // the root window
    if (!id_text.empty()) id = WindowId(id_text);
    if (!id) {
      error = source + (host.window_id.empty() ? "=" : " ") + "\"" + id_text +
              "\" is not a window id (a number such as 0x2a00007)";
      return std::nullopt;
    }
    if (environment.display.empty()) {
      error = source + " names an X window, but DISPLAY is unset";
      return std::nullopt;
    }
    request.mode = DesktopRequest::Mode::Foreign;
    request.foreign_window = *id;
    request.foreign_source = source;
    request.host_holds_input = use == DesktopUse::Saver;
    return request;
  }
  if (!environment.windowed.empty()) {
    const std::string& text = environment.windowed;
    // The first 'x' splits the text, so "800x600x2" leaves "600x2" as the height, which is not a
    // whole number and is refused.
    std::size_t cross = text.find('x');
    std::optional<int> width, height;
    if (cross != std::string::npos) {
      width = ScreenSide(std::string_view(text).substr(0, cross));
      height = ScreenSide(std::string_view(text).substr(cross + 1));
    }
    if (!width || !height) {
      error = "KOVASHOW_WINDOWED=\"" + text +
              "\" is not WIDTHxHEIGHT (two numbers from 1 to 32767, such as 800x600)";
      return std::nullopt;
    }
    request.mode = DesktopRequest::Mode::Windowed;
    request.width = *width;
    request.height = *height;
  } else if (use == DesktopUse::Dialogs) {
    request.mode = DesktopRequest::Mode::Windowed;
    request.width = kDialogsWindowWidth;
    request.height = kDialogsWindowHeight;
  }
  // A saver with no window setting arrives here with the defaults: FullScreen, width and height 0.
  return request;
}
