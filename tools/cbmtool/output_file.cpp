#include "tools/cbmtool/output_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/mapped_stream.h"

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {}

OutputFile::~OutputFile() {
  if (stream_ != nullptr && stream_ != stdout) std::fclose(stream_);  // unwritten bytes dropped
  if (!temporary_path_.empty()) std::remove(temporary_path_.c_str());
}

bool OutputFile::Open() {
  if (path_ == "-") {
    stream_ = stdout;
    direct_ = true;
    return true;
  }
  struct stat status {};
  const bool exists = stat(path_.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode)) {
    direct_ = true;
    stream_ = OpenMappedStream(path_.c_str(), "wb");
    return stream_ != nullptr;
  }
  if (exists) {
    // Replace the file a symbolic link leads to, not the link.
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(path_, error);
    if (!error) path_ = target.string();
  }
  temporary_path_ = path_ + ".cbmtool-" + std::to_string(getpid());
  stream_ = OpenMappedStream(temporary_path_.c_str(), "wbx");  // never an existing file
  if (stream_ == nullptr) {
    temporary_path_.clear();
    return false;
  }
  if (exists) fchmod(fileno(stream_), status.st_mode & 07777);  // the replacement keeps its mode
  return true;
}

bool OutputFile::Commit() {
  // A write that failed earlier left only the stream's error flag; the close reports its own.
  const bool failed_before = std::ferror(stream_) != 0;
  errno = 0;
  const bool closed = stream_ == stdout ? std::fflush(stdout) == 0 : std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (failed_before || !closed) {
    if (errno == 0) errno = EIO;
    return false;
  }
  if (direct_) return true;
  if (std::rename(temporary_path_.c_str(), path_.c_str()) != 0) return false;
  temporary_path_.clear();
  return true;
}
