/*
 * Reads files whole, and replaces them by way of a temporary file in the same directory. Both
 * replacing calls end in ReplaceAt and differ only in whether symbolic links in the path are
 * resolved first. ReplaceAt looks for leftovers of killed writes, then fills, flushes and closes
 * the new file before the rename, the one step that makes the new bytes visible under the target's
 * name.
 */
#include "platform/kernel/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "platform/kernel/file_open.h"

namespace {

constexpr std::time_t kStaleSeconds = 60;
constexpr std::size_t kReadChunk = 64 * 1024;

// write may take fewer bytes than it was given, so the part taken is dropped from the front and
// the rest is tried again.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The file a write should replace: the target of a symbolic link, else the path itself.
std::string ReplacedPath(const std::string& path) {
  char resolved[PATH_MAX];
  // realpath fails for a file that does not exist yet; the path is then used as given.
  if (realpath(path.c_str(), resolved) != nullptr) return resolved;
  return path;
}

// Whether `entry` is a temporary file of ours for `name` (".NAME.XXXXXX", as mkstemp fills it).
bool IsTemporaryFor(std::string_view entry, std::string_view name) {
  // For "win.ini" the prefix ".win.ini." is 9 characters long, so only entries of 15 characters
  // can match.
  const std::size_t prefix = 1 + name.size() + 1;
  if (entry.size() != prefix + 6 || entry[0] != '.' || entry.substr(1, name.size()) != name ||
      entry[prefix - 1] != '.') {
    return false;
  }
  return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix), entry.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the temporary files a write that was killed left behind: ours by their name and
// owner, regular files, and untouched for a minute, so that a write still going on in another
// process keeps its own.
void RemoveStaleTemporaries(const std::string& directory, const std::string& name) {
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(listing)) {
    if (!IsTemporaryFor(entry->d_name, name)) continue;
    struct stat status {};
    // A link is examined itself, not its target, so the regular-file test below passes over it.
    if (fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(status.st_mode) || status.st_uid != geteuid()) continue;
    // An age of exactly 60 seconds counts as stale; a time in the future gives a negative age and
    // the file stays.
    if (now - status.st_mtim.tv_sec < kStaleSeconds) continue;
    unlinkat(dirfd(listing), entry->d_name, 0);
  }
  closedir(listing);
}

void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Replaces the file at `target` itself, as ReplaceWholeFile says.
bool ReplaceAt(const std::string& target, std::string_view bytes) {
  const std::size_t slash = target.find_last_of('/');
  const std::string directory = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  RemoveStaleTemporaries(directory, name);
  std::string temporary = directory + "." + name + ".XXXXXX";

  const int fd = mkstemp(temporary.data());  // created 0600
  if (fd < 0) return false;
  struct stat existing {};
  bool ok = true;
  // With no regular file at the target, the new one keeps the mode mkstemp gave it.
  if (lstat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
    ok = fchmod(fd, existing.st_mode & 07777) == 0;
  // Flushing must come before the rename, or a crash could leave the target's name on a file whose
  // bytes never reached the disk.
  ok = ok && WriteAll(fd, bytes) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    // unlink may overwrite errno, which the caller reads for the cause.
    const int error = errno;
    unlink(temporary.c_str());
    errno = error;
    return false;
  }
  // The rename is a change to the directory, which has its own flush; its failure is not reported,
  // as the new file is already in place.
  SyncDirectory(directory);
  return true;
}

}  // namespace

std::optional<std::string> ReadFromDescriptor(int fd, std::size_t most) {
  std::string bytes;
  std::size_t done = 0;
  while (done < most) {
    // With `most` at 100000 and full reads, the buffer grows to 65536 and then to 100000 bytes;
    // the final resize cuts off what was not filled.
    bytes.resize(done + std::min(most - done, kReadChunk));
    const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  const int fd = OpenRegularFile(path, FileAccess::Read);
  if (fd < 0) {
    // ENOTDIR means that a part of the path is no directory, so the file cannot exist either.
    if (errno == ENOENT || errno == ENOTDIR) return std::string();
    return std::nullopt;
  }
  std::optional<std::string> bytes = ReadFromDescriptor(fd, SIZE_MAX);
  close(fd);
  return bytes;
}

bool ReplaceWholeFile(const std::string& path, std::string_view bytes) {
  return ReplaceAt(ReplacedPath(path), bytes);
}

bool ReplaceWholeFileNotFollowing(const std::string& path, std::string_view bytes) {
  return ReplaceAt(path, bytes);
}
