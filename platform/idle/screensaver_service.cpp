/*
 * Keeps the list of inhibits that programs ask for over D-Bus and answers their questions about
 * the saver from the host. sd-bus calls the static handlers with the service as user data.
 * OnInhibit adds an entry together with a bus track of its caller; OnUnInhibit, or OnCallerLeft
 * when that caller drops off the bus, removes it through End. When the list becomes empty, End has
 * the host count the idle time afresh. Apart from the host's state, the list is all the handlers
 * share.
 */
#include "platform/idle/screensaver_service.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstdio>

#include "platform/idle/bus_connection.h"

namespace {

constexpr char kName[] = "org.freedesktop.ScreenSaver";
constexpr char kInterface[] = "org.freedesktop.ScreenSaver";
constexpr const char* kPaths[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};

ScreenSaverService& Service(void* self) { return *static_cast<ScreenSaverService*>(self); }

}  // namespace

ScreenSaverService::ScreenSaverService(sd_bus* bus, ScreenSaverHost& host)
    : bus_(bus), host_(host) {
  // Static because sd-bus keeps a pointer to the table instead of copying it, so it must last as
  // long as the objects do. It stands inside the constructor because the handlers it names are
  // private members.
  static const sd_bus_vtable kVtable[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD_WITH_ARGS("Inhibit", SD_BUS_ARGS("s", application_name, "s", reason),
                              SD_BUS_RESULT("u", cookie), OnInhibit, 0),
      SD_BUS_METHOD_WITH_ARGS("UnInhibit", SD_BUS_ARGS("u", cookie), SD_BUS_NO_RESULT,
                              OnUnInhibit, 0),
      SD_BUS_METHOD("SimulateActivity", "", "", OnSimulateActivity, 0),
      SD_BUS_METHOD("GetActive", "", "b", OnGetActive, 0),
      SD_BUS_METHOD("GetActiveTime", "", "u", OnGetActiveTime, 0),
      SD_BUS_METHOD("GetSessionIdleTime", "", "u", OnGetSessionIdleTime, 0),
      SD_BUS_SIGNAL_WITH_ARGS("ActiveChanged", SD_BUS_ARGS("b", new_value), 0),
      SD_BUS_VTABLE_END,
  };
  if (bus_ == nullptr) return;
  for (int i = 0; i < 2; ++i) {
    // Both objects are in place before the name is asked for, so that the first call sent to the
    // name finds them. A path that fails is reported and its slot stays null, which the
    // destructor's unref accepts; the other path is still tried.
    if (const int result = sd_bus_add_object_vtable(bus_, &objects_[i], kPaths[i], kInterface,
                                                    kVtable, this);
        result < 0) {
      std::fprintf(stderr, "kovashow-idle: cannot serve %s: %s\n", kPaths[i],
                   BusErrorText(result).c_str());
    }
  }
  // With the queue flag a name owned elsewhere is no error: 0 means waiting in the queue, a
  // positive result means owned now, a negative one a failure.
  const int result = sd_bus_request_name(bus_, kName, SD_BUS_NAME_QUEUE);
  if (result == 0) {
    std::fprintf(stderr,
                 "kovashow-idle: another program owns %s on the session bus; the inhibits "
                 "programs ask for go to it\n",
                 kName);
  } else if (result < 0) {
    std::fprintf(stderr, "kovashow-idle: cannot own %s: %s\n", kName,
                 BusErrorText(result).c_str());
  }
}

ScreenSaverService::~ScreenSaverService() {
  // Each track holds a pointer to its list entry for OnCallerLeft, so the tracks must go before
  // the list does.
  for (Inhibit& inhibit : inhibits_) sd_bus_track_unref(inhibit.track);
  for (sd_bus_slot* slot : objects_) sd_bus_slot_unref(slot);
}

void ScreenSaverService::AnnounceActive(bool active) {
  if (bus_ == nullptr) return;
  for (const char* path : kPaths) {
    // Type "b" reads an int from the variable arguments, hence 1 or 0. The signal goes out on both
    // paths, since a program may listen on either.
    sd_bus_emit_signal(bus_, path, kInterface, "ActiveChanged", "b", active ? 1 : 0);
  }
}

int ScreenSaverService::OnInhibit(sd_bus_message* call, void* self, sd_bus_error*) {
  ScreenSaverService& service = Service(self);
  const char* application = nullptr;
  const char* reason = nullptr;
  if (const int result = sd_bus_message_read(call, "ss", &application, &reason); result < 0) {
    return result;
  }
  Inhibit inhibit{0, application, reason, sd_bus_message_get_sender(call), nullptr, self};
  // After 4294967295 the first increment wraps to 0 and the second makes the cookie 1.
  if (++service.last_cookie_ == 0) ++service.last_cookie_;  // 0 is never a cookie
  inhibit.cookie = service.last_cookie_;
  // The entry is stored before its track is made, because the track gets the entry's address. A
  // std::list keeps that address valid while other entries come and go; a vector would move its
  // entries.
  service.inhibits_.push_back(std::move(inhibit));
  Inhibit& kept = service.inhibits_.back();
  // The inhibit ends when its caller leaves the bus.
  int result = sd_bus_track_new(service.bus_, &kept.track, OnCallerLeft, &kept);
  if (result >= 0) result = sd_bus_track_add_sender(kept.track, call);
  // Without a working track the inhibit could outlast its caller, so the entry is taken back. The
  // negative result makes sd-bus answer the call with an error.
  if (result < 0) {
    sd_bus_track_unref(kept.track);
    service.inhibits_.pop_back();
    return result;
  }
  std::fprintf(stderr, "kovashow-idle: %s holds the saver back: %s\n", kept.application.c_str(),
               kept.reason.c_str());
  return sd_bus_reply_method_return(call, "u", kept.cookie);
}

int ScreenSaverService::OnUnInhibit(sd_bus_message* call, void* self, sd_bus_error* error) {
  ScreenSaverService& service = Service(self);
  std::uint32_t cookie = 0;
  if (const int result = sd_bus_message_read(call, "u", &cookie); result < 0) return result;
  const std::string caller = sd_bus_message_get_sender(call);
  for (auto inhibit = service.inhibits_.begin(); inhibit != service.inhibits_.end(); ++inhibit) {
    // Only the caller that asked for an inhibit ends it.
    if (inhibit->cookie == cookie && inhibit->caller == caller) {
      // End erases the entry and with it the iterator, so the loop must be left at once.
      service.End(inhibit);
      return sd_bus_reply_method_return(call, "");
    }
  }
  return sd_bus_error_setf(error, SD_BUS_ERROR_INVALID_ARGS,
                           "no inhibit with cookie %u from this caller", cookie);
}

// The user data is the list entry itself. The search by address finds the iterator that End needs;
// after End the reference gone is dangling and must not be used.
int ScreenSaverService::OnCallerLeft(sd_bus_track*, void* inhibit) {
  Inhibit& gone = *static_cast<Inhibit*>(inhibit);
  ScreenSaverService& service = Service(gone.service);
  for (auto it = service.inhibits_.begin(); it != service.inhibits_.end(); ++it) {
    if (&*it == &gone) {
      service.End(it);
      break;
    }
  }
  return 0;
}

// The only place where a standing inhibit is removed. The name is printed and the track released
// before erase destroys the entry that holds both. With two inhibits standing, ending the first
// leaves the host alone; ending the second restarts the count.
void ScreenSaverService::End(std::list<Inhibit>::iterator inhibit) {
  std::fprintf(stderr, "kovashow-idle: %s no longer holds the saver back\n",
               inhibit->application.c_str());
  sd_bus_track_unref(inhibit->track);
  inhibits_.erase(inhibit);
  // As after the end of a film: the time without input counts from here.
  if (inhibits_.empty()) host_.count_from_now();
}

int ScreenSaverService::OnSimulateActivity(sd_bus_message* call, void* self, sd_bus_error*) {
  Service(self).host_.count_from_now();
  return sd_bus_reply_method_return(call, "");
}

int ScreenSaverService::OnGetActive(sd_bus_message* call, void* self, sd_bus_error*) {
  return sd_bus_reply_method_return(call, "b", Service(self).host_.saver_active() ? 1 : 0);
}

int ScreenSaverService::OnGetActiveTime(sd_bus_message* call, void* self, sd_bus_error*) {
  return sd_bus_reply_method_return(call, "u", Service(self).host_.active_seconds());
}

int ScreenSaverService::OnGetSessionIdleTime(sd_bus_message* call, void* self, sd_bus_error*) {
  return sd_bus_reply_method_return(call, "u", Service(self).host_.idle_seconds());
}
