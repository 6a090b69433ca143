#include "platform/idle/saver_child.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/idle/monotonic_clock.h"

extern char** environ;

namespace {

constexpr char kReadyVariable[] = "KOVASHOW_READY_FD";

// The environment of this process less any KOVASHOW_READY_FD, plus `ready`.
std::vector<std::string> SaverEnvironment(const std::string& ready) {
  std::vector<std::string> variables;
  const std::string prefix = std::string(kReadyVariable) + "=";
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0) variables.emplace_back(*entry);
  }
  variables.push_back(prefix + ready);
  return variables;
}

}  // namespace

SaverChild::~SaverChild() {
  CloseReady();
  if (exit_fd_ >= 0) close(exit_fd_);
}

bool SaverChild::Start(const std::string& program) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    std::perror("kovashow-idle: pipe");
    return false;
  }
  // Only the write end goes to the saver.
  fcntl(ends[1], F_SETFD, 0);
  std::vector<std::string> variables = SaverEnvironment(std::to_string(ends[1]));
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);

  std::string name = std::filesystem::path(program).filename().string();
  char saver_switch[] = "/s";
  char* arguments[] = {name.data(), saver_switch, nullptr};
  const int failure =
      posix_spawn(&pid_, program.c_str(), nullptr, nullptr, arguments, environment.data());
  close(ends[1]);
  if (failure != 0) {
    std::fprintf(stderr, "kovashow-idle: cannot start %s: %s\n", program.c_str(),
                 std::strerror(failure));
    close(ends[0]);
    pid_ = 0;
    return false;
  }
  ready_fd_ = ends[0];
  // Through syscall(): the C library header of Debian 12 declares it without C linkage.
  exit_fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  holds_input_ = false;
  started_ms_ = MonotonicNowMs();
  if (exit_fd_ < 0) {
    // Without pidfds (a kernel before 5.3) there is nothing to poll: wait for it here.
    Reap();
  }
  return true;
}

void SaverChild::Reap() {
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  if (exit_fd_ >= 0) close(exit_fd_);
  exit_fd_ = -1;
  pid_ = 0;
  holds_input_ = false;
  CloseReady();
}

void SaverChild::ReadWord() {
  char byte = 0;
  const ssize_t got = read(ready_fd_, &byte, 1);
  if (got < 0 && errno == EINTR) return;
  if (got == 1) holds_input_ = true;
  // One byte is all it ever writes; after it, or at its end, nothing more comes.
  CloseReady();
}

void SaverChild::CloseReady() {
  if (ready_fd_ >= 0) close(ready_fd_);
  ready_fd_ = -1;
}
