// org.freedesktop.ScreenSaver on the session bus, for desktops where nothing else serves it
// (bare window managers): programs that must not be interrupted (a film, a video call) call
// Inhibit(application, reason) and get a cookie; the inhibit lasts until UnInhibit(cookie) or
// until its caller leaves the bus. While one stands, no saver starts. SimulateActivity counts as
// input; GetActive, GetActiveTime and GetSessionIdleTime tell the saver's state. Served on
// /org/freedesktop/ScreenSaver and /ScreenSaver. When another program (a desktop's power
// manager) owns the name, it is left to it; kovashow-idle waits in the name's queue and serves
// it should that program leave.
#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <list>
#include <string>

// What the service asks of kovashow-idle.
class ScreenSaverHost {
 public:
  virtual bool saver_active() const = 0;
  virtual std::uint32_t active_seconds() const = 0;
  virtual std::uint32_t idle_seconds() = 0;
  // SimulateActivity, and the end of the last inhibit: the count starts again now.
  virtual void count_from_now() = 0;

 protected:
  ~ScreenSaverHost() = default;
};

struct Inhibit {
  std::uint32_t cookie = 0;
  std::string application;
  std::string reason;
  std::string caller;  // the caller's unique bus name
  sd_bus_track* track = nullptr;
  void* service = nullptr;
};

class ScreenSaverService {
 public:
  // Serves the objects on `bus` and asks for the name; says on standard error when another
  // program owns it. `bus` may be null (no session bus): then it serves nothing.
  ScreenSaverService(sd_bus* bus, ScreenSaverHost& host);
  ~ScreenSaverService();
  ScreenSaverService(const ScreenSaverService&) = delete;
  ScreenSaverService& operator=(const ScreenSaverService&) = delete;

  bool inhibited() const { return !inhibits_.empty(); }
  const std::list<Inhibit>& inhibits() const { return inhibits_; }
  // Emits ActiveChanged when the saver started or ended.
  void AnnounceActive(bool active);

 private:
  static int OnInhibit(sd_bus_message* call, void* self, sd_bus_error* error);
  static int OnUnInhibit(sd_bus_message* call, void* self, sd_bus_error* error);
  static int OnSimulateActivity(sd_bus_message* call, void* self, sd_bus_error* error);
  static int OnGetActive(sd_bus_message* call, void* self, sd_bus_error* error);
  static int OnGetActiveTime(sd_bus_message* call, void* self, sd_bus_error* error);
  static int OnGetSessionIdleTime(sd_bus_message* call, void* self, sd_bus_error* error);
  static int OnCallerLeft(sd_bus_track* track, void* inhibit);
  void End(std::list<Inhibit>::iterator inhibit);

  sd_bus* bus_;
  ScreenSaverHost& host_;
  sd_bus_slot* objects_[2] = {nullptr, nullptr};
  std::list<Inhibit> inhibits_;
  std::uint32_t last_cookie_ = 0;
};
