/*
 * Opens first and judges afterwards: the type checks run on the descriptor, not on the path, so
 * the file examined is the very file the caller gets.
 */
#include "platform/kernel/file_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

int OpenFlags(FileAccess access) {
  switch (access) {
    case FileAccess::Read:
      return O_RDONLY;
    case FileAccess::Write:
    case FileAccess::Overwrite:
      return O_WRONLY | O_CREAT | O_NOFOLLOW;
    case FileAccess::CreateNew:
      return O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
    case FileAccess::Update:
      return O_RDWR | O_NOFOLLOW;
  }
  return O_RDONLY;
}

// close may change errno, so the reason comes in by value and is set last.
int Refuse(int fd, int error) {
  close(fd);
  errno = error;
  return -1;
}

}  // namespace

int OpenRegularFile(const std::string& path, FileAccess access) {
  const int fd = open(path.c_str(), OpenFlags(access) | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat status {};
  if (fstat(fd, &status) != 0) return Refuse(fd, errno);
  if (S_ISDIR(status.st_mode)) return Refuse(fd, EISDIR);
  if (!S_ISREG(status.st_mode)) return Refuse(fd, EINVAL);
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return Refuse(fd, errno);
  // Emptying waits until here because O_TRUNC in the open flags would act before the type is
  // known.
  if (access == FileAccess::Write && ftruncate(fd, 0) != 0) return Refuse(fd, errno);
  return fd;
}
