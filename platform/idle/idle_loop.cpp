/*
 * Runs a poll() loop that starts the saver when it is due and reacts to bus messages, changed
 * settings and the saver's own word and exit. Each pass of Run lets StartWhatIsDue start the saver
 * or name a wait, shortens that wait for the sleep deadline and the buses, then handles what woke
 * it. Timeout, Lock and sleep all start the saver through StartSaver, and its end leads to
 * SaverEnded, which tells the schedule. Before sleep, a delay held at logind is let go once the
 * saver holds the input, ends or misses the deadline.
 */
#include "platform/idle/idle_loop.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <utility>

#include "platform/entry/instance_lock.h"
#include "platform/idle/lock_holder.h"
#include "platform/idle/monotonic_clock.h"

namespace {

// Negative means no limit, as for poll(), so it gives way to a real wait: -1 and 500 give 500, 200
// and 500 give 200, and -1 twice stays -1.
int ShorterWait(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

// The poll() wait from `now_ms` to `when_ms`: 0 when it has passed.
int WaitUntil(std::uint64_t when_ms, std::uint64_t now_ms) {
  // Tested before subtracting, because the unsigned difference would wrap to a huge wait.
  if (when_ms <= now_ms) return 0;
  return static_cast<int>(std::min<std::uint64_t>(when_ms - now_ms, INT_MAX));
}

}  // namespace

// Members are built in their declared order, so both buses exist before the services that take
// their handles. A bus that cannot be opened is reported and the loop goes on without it.
// ReadSettings comes last because it may already take logind's sleep delay.
IdleLoop::IdleLoop(IdleSource& idle, std::string own_directory, std::string windows_directory)
    : idle_(idle),
      own_directory_(std::move(own_directory)),
      windows_directory_(std::move(windows_directory)),
      watch_(windows_directory_),
      screensaver_(session_bus_.bus(), *this),
      status_(session_bus_.bus(), [this] { return StatusText(); }),
      logind_(system_bus_.bus(), [this] { OnLock(); }, [this](bool going) { OnSleep(going); }) {
  if (!session_bus_.error().empty()) {
    std::fprintf(stderr,
                 "kovashow-idle: %s: programs cannot hold the saver back through "
                 "org.freedesktop.ScreenSaver, and --status has nobody to ask\n",
                 session_bus_.error().c_str());
  }
  if (!system_bus_.error().empty()) {
    std::fprintf(stderr,
                 "kovashow-idle: %s: logind's idle inhibitors, Lock and sleep are not followed\n",
                 system_bus_.error().c_str());
  }
  ReadSettings();
}

void IdleLoop::ReadSettings() {
  settings_ = ReadIdleSettings();
  schedule_.set_timeout(settings_.timeout_seconds);
  program_ = SaverProgram(settings_.saver_value, own_directory_);
  if (program_.empty() && !settings_.saver_value.empty()) {
    std::fprintf(stderr,
                 "kovashow-idle: refusing SCRNSAVE.EXE=\"%s\" in system.ini: it names no "
                 "kovashow in %s, the only saver started; none will start\n",
                 settings_.saver_value.c_str(), own_directory_.c_str());
  }
  // Sleep waits for the saver only while it has a password: else it is not a lock.
  if (settings_.password_protected && !program_.empty()) {
    // Both calls may repeat with each change of settings: a delay already held is kept, and
    // releasing none does nothing.
    logind_.HoldSleepDelay();
  } else {
    logind_.ReleaseSleepDelay();
  }
}

std::uint64_t IdleLoop::IdleMs() {
  // The shorter time wins: a source idle for 600000 ms with the count restarted 5000 ms ago gives
  // 5000. Until the first restart the second value is the clock's whole reading.
  return std::min(idle_.idle_ms(), MonotonicNowMs() - counted_from_ms_);
}

std::uint32_t IdleLoop::active_seconds() const {
  if (!saver_.running()) return 0;
  return static_cast<std::uint32_t>((MonotonicNowMs() - saver_.started_ms()) / 1000);
}

std::uint32_t IdleLoop::idle_seconds() {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(IdleMs() / 1000, UINT32_MAX));
}

void IdleLoop::count_from_now() { counted_from_ms_ = MonotonicNowMs(); }

int IdleLoop::StartWhatIsDue() {
  const bool counting = ScreenSavingOn(settings_) && !program_.empty();
  // No timer is needed in these cases: the saver's end, a changed file or a bus message wakes the
  // loop.
  if (saver_.running() || !counting || screensaver_.inhibited()) return -1;
  // Has to come before the idle time is read, since a notifying source measures against the
  // timeout given here.
  idle_.watch_for(TimeoutMs());
  const IdleSchedule::Step step = schedule_.Next(IdleMs());
  if (!step.start_saver) {
    // A source that notifies wakes the loop itself as its timeout passes and as input comes
    // after it; only a count restarted here (SimulateActivity, an inhibit's end) needs a timer.
    if (idle_.notifies() && idle_.idle_ms() <= IdleMs()) return -1;
    // With a 60 s timeout and a count restarted 10 s ago, an armed schedule gives 50000 here,
    // although the source itself may have passed its timeout long before.
    return step.wait_ms;
  }
  // Asked only once the timeout has passed, as the answer costs a blocking bus call.
  if (logind_.IdleBlocked()) {
    // logind tells no end of an inhibitor: look again a timeout later.
    if (!said_idle_blocked_) {
      std::fprintf(stderr, "kovashow-idle: logind's idle inhibitor holds the saver back: %s\n",
                   logind_.IdleBlockers().c_str());
    }
    said_idle_blocked_ = true;
    count_from_now();
    // Here WaitUntil gets durations, not clock times: the count has just restarted near 0, so a 60
    // s timeout gives about 60000 ms.
    return WaitUntil(TimeoutMs(), IdleMs());
  }
  said_idle_blocked_ = false;
  StartSaver();
  // After a failed start, 0 makes poll() return at once, and the next pass asks the schedule that
  // SaverEnded has updated.
  return saver_.running() ? -1 : 0;
}

void IdleLoop::StartSaver() {
  // Looked up before the start, because afterwards the new saver itself could be the holder found.
  SayLockHolder();
  if (saver_.Start(program_)) screensaver_.AnnounceActive(true);
  // A failed start is handled as a run that ended at once; without this the schedule would stay
  // armed and the start would be retried without a pause.
  if (!saver_.running()) SaverEnded();
}

void IdleLoop::SayLockHolder() {
  const std::string path = InstanceLockPath(windows_directory_);
  const std::optional<LockHolder> holder = FlockHolder(path);
  if (holder && holder->pid != said_lock_holder_) {
    std::fprintf(stderr,
                 "kovashow-idle: %s holds the saver's instance lock %s, so the saver steps aside\n",
                 DescribeHolder(*holder).c_str(), path.c_str());
  }
  // Back to 0 when nobody holds the lock, so the same process is named again if it takes the lock
  // later.
  said_lock_holder_ = holder ? holder->pid : 0;
}

void IdleLoop::SaverEnded() {
  screensaver_.AnnounceActive(false);
  // If the idle time is still at or over the timeout, this disarms the schedule until input comes.
  schedule_.SaverEnded(IdleMs());
  library_turn_.Start(own_directory_);
  if (sleep_waits_) LetSleep("the saver ended before it held the input");
}

void IdleLoop::OnLock() {
  if (!settings_.password_protected) {
    std::fprintf(stderr,
                 "kovashow-idle: the session asked for the lock; ignored: the saver has no "
                 "password, so it is no lock\n");
    return;
  }
  if (program_.empty() || saver_.running()) return;
  // Neither the timeout, ScreenSaveActive nor an inhibitor is consulted on this way to the saver.
  StartSaver();
}

void IdleLoop::OnSleep(bool going_to_sleep) {
  if (!going_to_sleep) {
    // Awake again: the next sleep waits for the saver too.
    sleep_waits_ = false;
    // The delay was let go for the sleep that just ended, so a new one must be taken for the next.
    if (settings_.password_protected && !program_.empty()) logind_.HoldSleepDelay();
    return;
  }
  if (!logind_.holds_sleep_delay()) return;
  if (!saver_.running()) StartSaver();
  // Nothing to wait for when it holds the input already, or could not start.
  if (saver_.holds_input() || !saver_.running()) {
    logind_.ReleaseSleepDelay();
    return;
  }
  sleep_waits_ = true;
  // The delay stays held after this returns, and Run lets it go later. With the clock at 100000
  // and a limit of 5000 ms, the deadline is 105000.
  sleep_deadline_ms_ = MonotonicNowMs() + logind_.delay_limit_ms();
}

void IdleLoop::LetSleep(const char* why) {
  if (why != nullptr) std::fprintf(stderr, "kovashow-idle: the system sleeps: %s\n", why);
  sleep_waits_ = false;
  logind_.ReleaseSleepDelay();
}

int IdleLoop::Run() {
  for (;;) {
    int wait_ms = StartWhatIsDue();
    if (sleep_waits_) {
      wait_ms = ShorterWait(wait_ms, WaitUntil(sleep_deadline_ms_, MonotonicNowMs()));
    }
    wait_ms = ShorterWait(wait_ms, session_bus_.wait_ms());
    wait_ms = ShorterWait(wait_ms, system_bus_.wait_ms());

    // These indices must keep the order of the entries below, since they pick the revents to look
    // at.
    enum { kIdle, kSettings, kSessionBus, kSystemBus, kSaverEnd, kSaverWord, kCount };
    pollfd watched[kCount] = {
        {idle_.fd(), POLLIN, 0},          {watch_.fd(), POLLIN, 0},
        session_bus_.poll_entry(),        system_bus_.poll_entry(),
        {saver_.exit_fd(), POLLIN, 0},    {saver_.ready_fd(), POLLIN, 0},
    };
    if (poll(watched, kCount, wait_ms) < 0 && errno != EINTR) {
      std::perror("kovashow-idle: poll");
      return 1;
    }
    if (watched[kIdle].revents != 0) idle_.drain();
    if (watch_.take_changes()) {
      // Files can change without touching these values; applying only a real difference keeps the
      // SCRNSAVE.EXE refusal from being printed again.
      if (ReadIdleSettings() != settings_) ReadSettings();
    }
    // The word before the end: a saver may write it and end at once.
    if (watched[kSaverWord].revents != 0) {
      saver_.ReadWord();
      if (sleep_waits_ && saver_.holds_input()) LetSleep(nullptr);
    }
    if (watched[kSaverEnd].revents != 0) {
      // The saver may have written its word after poll() looked and then ended, so it is read here
      // before Reap.
      if (saver_.ready_fd() >= 0) saver_.ReadWord();
      saver_.Reap();
      SaverEnded();
    }
    // Checked after the saver's word, so that a word read in this pass still counts as in time.
    if (sleep_waits_ && MonotonicNowMs() >= sleep_deadline_ms_) {
      LetSleep("the saver did not hold the input within logind's delay limit");
    }
    // Not tied to revents: a blocking call earlier in the pass can have queued messages inside
    // sd-bus, which the socket no longer shows.
    session_bus_.process();
    system_bus_.process();
  }
}

std::string IdleLoop::StatusText() {
  std::string text = "kovashow-idle, process " + std::to_string(getpid()) + "\n";
  auto line = [&text](const std::string& what) { text += what + "\n"; };
  if (!settings_.active) {
    line("screen saving: off (ScreenSaveActive is not 1 in win.ini)");
  } else if (settings_.timeout_seconds == 0) {
    line("screen saving: on, but ScreenSaveTimeOut in win.ini is 0: no saver starts");
  } else {
    line("screen saving: on, after " + std::to_string(settings_.timeout_seconds) +
         " s without input; idle now for " + std::to_string(idle_seconds()) + " s");
  }
  if (program_.empty()) {
    line("saver: none: SCRNSAVE.EXE=\"" + settings_.saver_value +
         "\" in system.ini names no kovashow in " + own_directory_);
  } else {
    line("saver: " + program_ + (settings_.password_protected ? ", with its password" : "") +
         (saver_.running() ? "; runs since " + std::to_string(active_seconds()) + " s" : ""));
  }
  for (const Inhibit& inhibit : screensaver_.inhibits()) {
    line("held back by: " + inhibit.application + ": " + inhibit.reason +
         " (org.freedesktop.ScreenSaver, caller " + inhibit.caller + ")");
  }
  if (logind_.IdleBlocked()) {
    line("held back by logind's idle inhibitor: " + logind_.IdleBlockers());
  }
  const std::string lock_path = InstanceLockPath(windows_directory_);
  if (const std::optional<LockHolder> holder = FlockHolder(lock_path)) {
    line("instance lock " + lock_path + ": held by " + DescribeHolder(*holder) +
         (saver_.running() ? "" : "; a saver started now steps aside"));
  }
  if (!session_bus_.error().empty()) line("session bus: " + session_bus_.error());
  if (!system_bus_.error().empty()) {
    line("logind: not followed (" + system_bus_.error() + ")");
  } else if (!logind_.present()) {
    line("logind: does not run");
  } else {
    line(std::string("logind: Lock and sleep followed") +
         (logind_.holds_sleep_delay() ? "; holds a delay for sleep until the saver holds the input"
                                      : ""));
  }
  return text;
}
