#include "platform/entry/screen_choice.h"

#include <cstdlib>
#include <string_view>

#include "platform/wayland/wayland_request.h"

namespace {

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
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
  const bool hosted = host.root || !host.window_id.empty() || !Variable("XSCREENSAVER_WINDOW").empty();
  const bool wayland = use == DesktopUse::Saver && !hosted && desktop != "x11" &&
                       !Variable("WAYLAND_DISPLAY").empty() && Variable("KOVASHOW_WINDOWED").empty();
  if (wayland) {
    WaylandFailure failure = WaylandFailure::None;
    choice.screen = CreateWaylandScreen(WaylandRequest{locks}, failure, choice.error);
    if (choice.screen) return choice;
    if (failure == WaylandFailure::SessionLockedElsewhere) {
      choice.exit_code = kSessionLockedElsewhereExit;
      return choice;
    }
    // Asked for by name, the Wayland screen is the only one.
    if (failure != WaylandFailure::NotOffered || desktop == "wayland") return choice;
  }
  choice.error.clear();
  choice.screen = CreateDesktopScreen(use, host, choice.error);
  return choice;
}
