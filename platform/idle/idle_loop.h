// kovashow-idle's loop. While ScreenSaveActive is 1 it starts the saver SCRNSAVE.EXE names once
// nothing has been input for ScreenSaveTimeOut seconds and nothing holds the saver back (an
// inhibit of org.freedesktop.ScreenSaver, an idle inhibitor of logind), waits for it to end and
// counts again from the next input. With the saver's password on, logind's Lock starts it at
// once, and before sleep the system waits until the saver holds the input. After each saver
// run a photo library larger than one show takes its daily turn (library_turn.h).
//
// It sleeps in poll() between events: the timeout coming due, a file of the Windows directory
// changing, a bus message, the saver's word or its end. Only after a saver that ended with no
// input since does it look once a second for the next input, and while an idle inhibitor of
// logind (which signals no end) holds the saver back, once a timeout.
#pragma once

#include <cstdint>
#include <string>

#include "platform/idle/bus_connection.h"
#include "platform/idle/idle_schedule.h"
#include "platform/idle/idle_settings.h"
#include "platform/idle/library_turn.h"
#include "platform/idle/logind_client.h"
#include "platform/idle/saver_child.h"
#include "platform/idle/screensaver_service.h"
#include "platform/idle/settings_watch.h"
#include "platform/idle/status_service.h"
#include "platform/idle/idle_source.h"

class IdleLoop final : private ScreenSaverHost {
 public:
  // `idle` tells the time since the last input; the saver is found in `own_directory`.
  IdleLoop(IdleSource& idle, std::string own_directory, std::string windows_directory);

  // Runs until the session ends; the exit status when poll fails.
  int Run();

 private:
  // ScreenSaverHost
  bool saver_active() const override { return saver_.running(); }
  std::uint32_t active_seconds() const override;
  std::uint32_t idle_seconds() override;
  void count_from_now() override;

  std::uint64_t IdleMs();
  std::uint64_t TimeoutMs() const { return std::uint64_t{settings_.timeout_seconds} * 1000; }
  // Starts what is due; the milliseconds until the next check (-1: only an event).
  int StartWhatIsDue();
  void StartSaver();
  void ReadSettings();
  void OnLock();
  void OnSleep(bool going_to_sleep);
  void LetSleep(const char* why);
  void SaverEnded();
  void SayLockHolder();
  std::string StatusText();

  IdleSource& idle_;
  const std::string own_directory_;
  const std::string windows_directory_;
  SettingsWatch watch_;
  IdleSettings settings_;
  std::string program_;  // the saver to start; empty when none
  BusConnection session_bus_{BusKind::Session};
  BusConnection system_bus_{BusKind::System};
  ScreenSaverService screensaver_;
  StatusService status_;
  LogindClient logind_;
  SaverChild saver_;
  LibraryTurn library_turn_;
  IdleSchedule schedule_{0};  // its timeout set with the settings
  // When SimulateActivity or the end of an inhibit last restarted the count (monotonic ms).
  std::uint64_t counted_from_ms_ = 0;
  // The system waits to sleep until the saver holds the input, or until this time.
  bool sleep_waits_ = false;
  std::uint64_t sleep_deadline_ms_ = 0;
  pid_t said_lock_holder_ = 0;
  bool said_idle_blocked_ = false;
};
