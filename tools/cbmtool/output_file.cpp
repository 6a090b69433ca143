/*
 * Writes an output so that its name shows only complete contents. Open creates a temporary file
 * beside the target and a stdio stream over it, and Commit renames it into place; without a
 * successful Commit the destructor deletes it. Standard output, devices and pipes are written
 * directly, with no such protection. The path of the temporary is also kept in a static buffer for
 * the signal handler, which has room for one file at a time.
 */
#include "tools/cbmtool/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tools/cbmtool/ending_signals.h"

namespace {

// The temporary file the signal handler removes; empty when there is none.
char removed_on_signal[4096] = "";

// Runs inside a signal handler, hence a plain array and unlink, which is allowed there, and no
// std::string.
void RemoveTemporary() {
  if (removed_on_signal[0] != '\0') unlink(removed_on_signal);
}

void RemoveOnSignal(const std::string& path) {
  // A path that does not fit with its terminating zero is not registered.
  if (path.size() >= sizeof removed_on_signal) return;
  std::memcpy(removed_on_signal, path.c_str(), path.size() + 1);
  CleanUpOnEndingSignals(RemoveTemporary);
}

void KeepOnSignal() {
  const EndingSignalsHeld held;  // the handler never sees half a path
  removed_on_signal[0] = '\0';
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {}

OutputFile::~OutputFile() {
  if (stream_ != nullptr) std::fclose(stream_);  // unwritten bytes dropped
  // Empty after a successful Commit, so the finished file is left alone.
  if (!temporary_path_.empty()) {
    std::remove(temporary_path_.c_str());
    KeepOnSignal();
  }
}

ssize_t OutputFile::WriteCookie(void* cookie, const char* bytes, std::size_t size) {
  auto* self = static_cast<OutputFile*>(cookie);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t written = write(self->fd_, bytes + done, size - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // The first error is kept for Commit to report, as later calls may overwrite errno.
      if (self->write_error_ == 0) self->write_error_ = written < 0 ? errno : EIO;
      return done > 0 ? static_cast<ssize_t>(done) : -1;
    }
    done += static_cast<std::size_t>(written);
  }
  return static_cast<ssize_t>(done);
}

int OutputFile::CloseCookie(void* cookie) {
  auto* self = static_cast<OutputFile*>(cookie);
  // Standard output is not ours to close.
  if (!self->own_fd_) return 0;
  const int result = close(self->fd_);
  if (result != 0 && self->write_error_ == 0) self->write_error_ = errno;
  return result;
}

bool OutputFile::Open() {
  struct stat status {};
  const bool exists = path_ != "-" && stat(path_.c_str(), &status) == 0;
  if (path_ == "-") {
    direct_ = true;
    fd_ = STDOUT_FILENO;
  } else if (exists && !S_ISREG(status.st_mode)) {
    direct_ = true;  // a device or pipe the user named
    fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    own_fd_ = true;
  } else {
    if (exists) {
      // Replace the file a symbolic link leads to, not the link.
      std::error_code error;
      const std::filesystem::path target = std::filesystem::canonical(path_, error);
      if (!error) path_ = target.string();
    }
    // In the same directory, so the rename stays within one file system: "a.cbm" in process 42 is
    // written as "a.cbm.cbmtool-42".
    temporary_path_ = path_ + ".cbmtool-" + std::to_string(getpid());
    // A new file of our own: never an existing one, never through a link.
    fd_ = open(temporary_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    own_fd_ = true;
    if (fd_ < 0) {
      // Cleared so that the destructor does not delete a file this object did not create.
      temporary_path_.clear();
    } else {
      RemoveOnSignal(temporary_path_);
      if (exists) fchmod(fd_, status.st_mode & 07777);  // the replacement keeps its mode
    }
  }
  if (fd_ < 0) return false;
  stream_ = fopencookie(this, "w", {nullptr, WriteCookie, nullptr, CloseCookie});
  return stream_ != nullptr;
}

void OutputFile::TakeModeAndTimesOf(const struct stat& source) {
  source_taken_ = true;
  // Drops the set-id and sticky bits and write access for group and others: 0664 becomes 0644.
  // Nothing is applied until Commit.
  source_mode_ = source.st_mode & 0755;
  source_times_[0] = source.st_atim;
  source_times_[1] = source.st_mtim;
}

bool OutputFile::IsTerminal() const { return fd_ >= 0 && isatty(fd_) == 1; }

bool OutputFile::Commit() {
  // Needs a successful Open. The flush comes first so that no buffered write follows the setting
  // of the times.
  if (source_taken_ && !direct_ && std::fflush(stream_) == 0) {
    fchmod(fd_, source_mode_);
    futimens(fd_, source_times_);  // after the last write, which would change them
  }
  const bool closed = std::fclose(stream_) == 0;
  // fclose ends the stream even when it fails, so the destructor must not close it again.
  stream_ = nullptr;
  if (write_error_ != 0 || !closed) {
    errno = write_error_ != 0 ? write_error_ : EIO;
    return false;
  }
  if (direct_) return true;
  // On failure the temporary path stays set, and the destructor removes the file.
  if (std::rename(temporary_path_.c_str(), path_.c_str()) != 0) return false;
  temporary_path_.clear();
  KeepOnSignal();
  return true;
}
