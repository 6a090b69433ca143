// kovashow-idle's own name on the session bus, org.kovashow.Idle, with one method: Status()
// gives the running instance's account of what it waits for and what holds the saver back, which
// `kovashow-idle --status` prints.
#pragma once

#include <systemd/sd-bus.h>

#include <functional>
#include <string>

class StatusService {
 public:
  // Serves `status` on `bus` (null: nothing served).
  StatusService(sd_bus* bus, std::function<std::string()> status);
  ~StatusService();
  StatusService(const StatusService&) = delete;
  StatusService& operator=(const StatusService&) = delete;

 private:
  sd_bus_slot* object_ = nullptr;
  std::function<std::string()> status_;
};

// `kovashow-idle --status`: asks the instance of this session and prints its answer; 0, or 1
// (said on standard error) when none answers.
int PrintStatus();
