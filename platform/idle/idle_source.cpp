/*
 * Tries the idle sources in order of preference and returns the first whose constructor left
 * error() empty; a failed one is destroyed on the way.
 */
#include "platform/idle/idle_source.h"

#include <cstdlib>

#include "platform/idle/gnome_idle_time.h"
#include "platform/idle/wayland_idle_time.h"
#include "platform/idle/x_idle_time.h"

std::unique_ptr<IdleSource> OpenIdleSource(std::string& error) {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string wayland_error;
  if (wayland != nullptr && *wayland != '\0') {
    auto source = std::make_unique<WaylandIdleTime>();
    if (source->error().empty()) return source;
    wayland_error = source->error();
    // GNOME tells the idle time over the session bus instead.
    auto gnome = std::make_unique<GnomeIdleTime>();
    if (gnome->error().empty()) return gnome;
  }
  auto source = std::make_unique<XIdleTime>();
  if (source->error().empty()) return source;
  // GNOME's own reason is not included: after a failed Wayland attempt the text is Wayland's
  // reason, then the X server's.
  error = wayland_error.empty() ? source->error() : wayland_error + "; " + source->error();
  return nullptr;
}
