#include "platform/entry/screen_choice.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/sdl2/desktop_request.h"
#include "platform/wayland/wayland_request.h"

namespace {

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// What the Wayland screen is asked for `request`: none for a host's X window, and none for a
// window of our own when an X display (Xwayland) is there to hold it, unless Wayland is asked
// for by name.
std::optional<WaylandRequest> WaylandRequestFor(const DesktopRequest& request, bool locks,
                                                bool x_display, bool wayland_asked) {
  switch (request.mode) {
    case DesktopRequest::Mode::FullScreen:
      return WaylandRequest{WaylandRequest::Kind::Saver, locks, 0, 0, ""};
    case DesktopRequest::Mode::Windowed:
      if (x_display && !wayland_asked) return std::nullopt;
      return WaylandRequest{WaylandRequest::Kind::Window, false, request.width, request.height,
                            request.title};
    case DesktopRequest::Mode::Foreign:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

ScreenChoice ChooseDesktopScreen(DesktopUse use, const HostWindow& host, bool locks) {
  ScreenChoice choice;
  const std::string_view desktop = Variable("KOVASHOW_DESKTOP");
  if (!desktop.empty() && desktop != "x11" && desktop != "wayland") {
    choice.error = "KOVASHOW_DESKTOP=\"" + std::string(desktop) + "\" is neither x11 nor wayland";
    choice.exit_code = 2;
    return choice;
  }
  const DesktopEnvironment environment = DesktopEnvironment::FromProcess(host);
  const std::optional<DesktopRequest> request = ReadDesktopRequest(environment, use, choice.error);
  if (!request) return choice;
  const bool x_display = !environment.display.empty();
  if (desktop == "x11" && !x_display) {
    choice.error = "KOVASHOW_DESKTOP=x11 asks for the X11 desktop, but DISPLAY is unset";
    return choice;
  }
  std::optional<WaylandRequest> wayland;
  if (!environment.wayland_display.empty() && desktop != "x11") {
    wayland = WaylandRequestFor(*request, locks, x_display, desktop == "wayland");
  }
  if (wayland) {
    WaylandFailure failure = WaylandFailure::None;
    choice.screen = CreateWaylandScreen(*wayland, failure, choice.error);
    if (choice.screen) return choice;
    if (failure == WaylandFailure::SessionLockedElsewhere) choice.exit_code = kInputNotHeldExit;
    // Only a compositor that lacks what the saver needs leaves the choice to X11.
    if (failure != WaylandFailure::NotOffered || !x_display || desktop == "wayland") return choice;
  }
  choice.error.clear();
  bool input_refused = false;
  choice.screen = CreateDesktopScreen(use, host, choice.error, input_refused);
  if (input_refused) choice.exit_code = kInputNotHeldExit;
  return choice;
}
