#include "platform/idle/library_turn.h"

#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

void LibraryTurn::Start(const std::string& own_directory) {
  // The last turn is reaped here, the only place that asks: at most one zombie meanwhile.
  if (running_ > 0 && waitpid(running_, nullptr, WNOHANG) == 0) return;
  running_ = 0;
  const std::string program = own_directory + "/cbmtool";
  if (access(program.c_str(), X_OK) != 0) return;
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Idle priority, which its photo workers inherit.
  sched_param lowest{};
  posix_spawnattr_setschedpolicy(&attributes, SCHED_IDLE);
  posix_spawnattr_setschedparam(&attributes, &lowest);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSCHEDULER);
  char name[] = "cbmtool", import[] = "import", next[] = "--next=daily", quiet[] = "-q";
  char* arguments[] = {name, import, next, quiet, nullptr};
  if (const int failure =
          posix_spawn(&running_, program.c_str(), nullptr, &attributes, arguments, environ)) {
    std::fprintf(stderr, "kovashow-idle: cannot start %s: %s\n", program.c_str(),
                 std::strerror(failure));
    running_ = 0;
  }
  posix_spawnattr_destroy(&attributes);
}
