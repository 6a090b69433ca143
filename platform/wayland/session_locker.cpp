/*
 * Asks logind over D-Bus to lock the caller's session, blocking until the reply or an error comes.
 * sd-bus reports failures as negative errno values, hence the sign change before strerror.
 */
#include "platform/wayland/session_locker.h"

#include <systemd/sd-bus.h>

#include <cstring>

bool AskSessionToLock(std::string& error) {
  sd_bus* bus = nullptr;
  if (const int failure = sd_bus_open_system(&bus); failure < 0) {
    error = std::string("no system bus to reach logind: ") + std::strerror(-failure);
    return false;
  }
  sd_bus_error reply_error = SD_BUS_ERROR_NULL;
  const int result = sd_bus_call_method(bus, "org.freedesktop.login1",
                                        "/org/freedesktop/login1/session/auto",
                                        "org.freedesktop.login1.Session", "Lock", &reply_error,
                                        nullptr, "");
  // A refusal may carry its own text; other failures have only the errno. The text is copied into
  // `error` here because the next step frees it.
  if (result < 0) {
    error = std::string("logind did not lock the session: ") +
            (reply_error.message != nullptr ? reply_error.message : std::strerror(-result));
  }
  sd_bus_error_free(&reply_error);
  sd_bus_flush_close_unref(bus);
  return result >= 0;
}
