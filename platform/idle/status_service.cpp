/*
 * Both ends of --status: the running instance serves a Status method on the session bus, and
 * PrintStatus, in a second process, calls it and prints the text. The service holds no status of
 * its own; OnStatus runs the function given to the constructor at each call, so the answer
 * describes that moment.
 */
#include "platform/idle/status_service.h"

#include <systemd/sd-bus.h>

#include <cstdio>

#include "platform/idle/bus_connection.h"

namespace {

constexpr char kName[] = "org.kovashow.Idle";
constexpr char kPath[] = "/org/kovashow/Idle";
constexpr char kInterface[] = "org.kovashow.Idle";

int OnStatus(sd_bus_message* call, void* status, sd_bus_error*) {
  const std::string text = (*static_cast<std::function<std::string()>*>(status))();
  return sd_bus_reply_method_return(call, "s", text.c_str());
}

}  // namespace

StatusService::StatusService(sd_bus* bus, std::function<std::string()> status)
    : status_(std::move(status)) {
  static const sd_bus_vtable kVtable[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD_WITH_ARGS("Status", SD_BUS_NO_ARGS, SD_BUS_RESULT("s", text), OnStatus, 0),
      SD_BUS_VTABLE_END,
  };
  if (bus == nullptr) return;
  // sd-bus keeps the address of status_ and hands it to OnStatus, so this object must stay where
  // it is while the slot lives.
  sd_bus_add_object_vtable(bus, &object_, kPath, kInterface, kVtable, &status_);
  // Without the queue flag a name already taken is an error at once. It is reported and the
  // instance carries on without answering --status.
  if (const int result = sd_bus_request_name(bus, kName, 0); result < 0) {
    std::fprintf(stderr, "kovashow-idle: cannot own %s (%s): --status will not reach this one\n",
                 kName, BusErrorText(result).c_str());
  }
}

StatusService::~StatusService() { sd_bus_slot_unref(object_); }

int PrintStatus() {
  BusConnection session(BusKind::Session);
  if (!session.error().empty()) {
    std::fprintf(stderr, "kovashow-idle: %s, so no kovashow-idle can be asked\n",
                 session.error().c_str());
    return 1;
  }
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  const char* text = nullptr;
  // Waits for the answer. A negative result leaves the reason in error, whose name tells below
  // whether nobody owns the name or the owner failed to answer.
  int result = sd_bus_call_method(session.bus(), kName, kPath, kInterface, "Status", &error,
                                  &reply, "");
  if (result >= 0) result = sd_bus_message_read(reply, "s", &text);
  if (result >= 0) {
    std::fputs(text, stdout);
  } else if (sd_bus_error_has_name(&error, SD_BUS_ERROR_SERVICE_UNKNOWN) ||
             sd_bus_error_has_name(&error, SD_BUS_ERROR_NAME_HAS_NO_OWNER)) {
    std::fprintf(stderr, "kovashow-idle: none runs in this session (no %s on the session bus)\n",
                 kName);
  } else {
    std::fprintf(stderr, "kovashow-idle: the running one did not answer: %s\n",
                 BusErrorText(error, result).c_str());
  }
  // text points into the reply, so the reply is released only after the printing. Both releases
  // also accept what a failed call leaves behind.
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  return result >= 0 ? 0 : 1;
}
