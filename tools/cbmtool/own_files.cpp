/*
 * Both functions open through OpenRegularFile and differ in how they report failure. Reading turns
 * it into an empty string, so callers cannot tell a missing or unreadable file from an empty one;
 * writing hands over a descriptor the caller must close.
 */
#include "tools/cbmtool/own_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/machine_files.h"

std::string ReadOwnFile(const std::string& path) {
  // Opened for update, the one way of reading that never goes through a link.
  const int fd = OpenRegularFile(path, FileAccess::Update);
  if (fd < 0) return {};
  std::string bytes = ReadFromDescriptor(fd, SIZE_MAX).value_or("");
  close(fd);
  return bytes;
}

int OpenOwnFile(const std::string& path, std::string& error) {
  const int fd = OpenRegularFile(path, FileAccess::Write);
  if (fd >= 0) return fd;
  error = errno == ELOOP    ? "a symbolic link, which cbmtool does not follow"
          : errno == EINVAL ? "not a regular file"
                            : std::strerror(errno);
  return -1;
}
