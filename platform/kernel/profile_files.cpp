#include "platform/kernel/profile_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>

#include "platform/kernel/file_open.h"
#include "platform/kernel/file_replace.h"
#include "platform/kernel/profile_stamp.h"

namespace {

constexpr std::size_t kMostFilesKept = 16;

struct Kept {
  ProfileStamp stamp;
  bool settled;  // unchanged for long enough that a later change shows in the stamp
  ProfileDecoding decode;
  std::shared_ptr<const std::string> bytes;
  std::shared_ptr<const ProfileText> text;
};

std::map<std::string, Kept>& KeptFiles() {
  static std::map<std::string, Kept> files;
  return files;
}

ProfileFile Empty(ProfileState state) {
  static const auto no_bytes = std::make_shared<const std::string>();
  static const auto empty = std::make_shared<const ProfileText>("");
  return {state, no_bytes, empty};
}

// errno is kept as the failure left it, for the caller to tell.
ProfileFile LastRead(const std::string& path, int error) {
  const auto it = KeptFiles().find(path);
  ProfileFile file = Empty(ProfileState::Unreadable);
  if (it != KeptFiles().end()) {
    file.bytes = it->second.bytes;
    file.text = it->second.text;
  }
  errno = error;
  return file;
}

bool ParentIsDirectory(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string parent = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  struct stat status {};
  return stat(parent.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

ProfileFile ReadProfileFile(const std::string& path, ProfileDecoding decode) {
  // The kept files are shared by every thread that reads a profile.
  static std::mutex kept_files_lock;
  const std::lock_guard<std::mutex> hold(kept_files_lock);
  const int fd = OpenRegularFile(path, FileAccess::Read);
  if (fd < 0) {
    const int error = errno;
    // Only a file deleted from its directory is missing; when the directory went too (a
    // network home unmounted), the file cannot be read and is not known to be gone.
    if ((error != ENOENT && error != ENOTDIR) || !ParentIsDirectory(path)) {
      return LastRead(path, error);
    }
    KeptFiles().erase(path);
    return Empty(ProfileState::Missing);
  }
  struct stat status {};
  int error = 0;
  if (fstat(fd, &status) != 0) {
    error = errno;
  } else if (static_cast<std::size_t>(status.st_size) > kProfileSizeLimit) {
    error = EFBIG;
  }
  if (error != 0) {
    close(fd);
    return LastRead(path, error);
  }
  const ProfileStamp stamp = StampOf(status);
  const auto kept = KeptFiles().find(path);
  if (kept != KeptFiles().end() && kept->second.settled && kept->second.stamp == stamp &&
      kept->second.decode == decode) {
    close(fd);
    return {ProfileState::Read, kept->second.bytes, kept->second.text};
  }

  // No further than the size the stamp holds (a file may grow meanwhile).
  std::optional<std::string> bytes =
      ReadFromDescriptor(fd, static_cast<std::size_t>(status.st_size));
  error = errno;
  close(fd);
  if (!bytes) return LastRead(path, error);
  auto text = std::make_shared<const ProfileText>(decode(*bytes));
  auto kept_bytes = std::make_shared<const std::string>(std::move(*bytes));
  if (KeptFiles().size() >= kMostFilesKept && kept == KeptFiles().end()) KeptFiles().clear();
  KeptFiles()[path] = Kept{stamp, SettledAt(stamp, std::time(nullptr)), decode, kept_bytes, text};
  return {ProfileState::Read, kept_bytes, text};
}
