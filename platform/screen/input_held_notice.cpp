#include "platform/screen/input_held_notice.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

bool announced = false;

// The descriptor named by KOVASHOW_READY_FD, or -1 when it is unset or not a plain number.
int ReadyDescriptor() {
  const char* text = std::getenv("KOVASHOW_READY_FD");
  if (text == nullptr || *text == '\0') return -1;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || value < 0 || value > INT_MAX) return -1;
  return static_cast<int>(value);
}

}  // namespace

void AnnounceInputHeld() {
  if (announced) return;
  announced = true;
  const int fd = ReadyDescriptor();
  if (fd < 0) return;
  const char byte = '1';
  while (write(fd, &byte, 1) < 0 && errno == EINTR) {
  }
  close(fd);
  // A saver it starts itself (none today) must not inherit the word.
  unsetenv("KOVASHOW_READY_FD");
}
