/*
 * Opens the desktop screen in two steps: the environment and the host's window are read into a
 * request, and only a valid request reaches SDL.
 */
#include "platform/screen/desktop_screen.h"

#include "platform/sdl2/desktop_request.h"
#include "platform/sdl2/sdl_screen.h"

std::unique_ptr<Screen> CreateDesktopScreen(DesktopUse use, const HostWindow& host,
                                            std::string& error, bool& input_refused) {
  const DesktopEnvironment environment = DesktopEnvironment::FromProcess(host);
  std::optional<DesktopRequest> request = ReadDesktopRequest(environment, use, error);
  if (!request) return nullptr;
  std::string reason;
  std::unique_ptr<SdlScreen> screen = SdlScreen::Open(*request, reason, input_refused);
  if (!screen) {
    // DISPLAY is named first, as the request prefers X11 whenever it is set.
    const std::string& name =
        environment.display.empty() ? environment.wayland_display : environment.display;
    error = "cannot use the display \"" + name + "\" (" + reason + ")";
  }
  return screen;
}
