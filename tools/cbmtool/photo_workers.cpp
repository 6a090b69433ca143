#include "tools/cbmtool/photo_workers.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits.h>

#include "codec/codec_state.h"
#include "codec/picture_file.h"

namespace {

// One job's outcome as a worker sends it: small enough to be written in one piece, so the
// records of several workers on one pipe never mix.
struct OutcomeRecord {
  std::uint32_t job;
  std::uint32_t made;
  char error[512];
  char date_taken[32];
  char description[2048];
};
static_assert(sizeof(OutcomeRecord) <= PIPE_BUF);

void CopyCut(char* to, std::size_t size, const std::string& text) {
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(to, text.data(), length);
  to[length] = '\0';
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Packs `bmp` into a new file at `path`, flushed to the disk; false with `error` set otherwise,
// and then no file is left.
bool PackInto(const std::string& bmp, const std::string& path, std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = path + ": cannot create: " + std::strerror(errno);
    return false;
  }
  std::FILE* output = fdopen(fd, "wb");
  std::FILE* input = fmemopen(const_cast<char*>(bmp.data()), bmp.size(), "rb");
  bool good = output != nullptr && input != nullptr;
  if (good) {
    CodecStatus = CodecStatusNone;
    PackStream(input, output);
    good = CodecStatus == CodecStatusNone && std::fflush(output) == 0 && std::ferror(output) == 0 &&
           fsync(fd) == 0;
    if (!good) error = CodecStatus == CodecStatusNoMemory ? std::string("out of memory")
                                                          : path + ": cannot write: " + std::strerror(errno);
  } else {
    error = "out of memory";
  }
  if (input != nullptr) std::fclose(input);
  if (output != nullptr) {
    if (std::fclose(output) != 0 && good) {
      error = path + ": cannot write: " + std::strerror(errno);
      good = false;
    }
  } else {
    close(fd);
  }
  if (!good) unlink(path.c_str());
  return good;
}

[[noreturn]] void WorkerMain(const std::vector<PhotoJob>& jobs, const PictureFormat& format,
                             int job_pipe, int outcome_pipe) {
  if (!StartPhotoLibrary("cbmtool")) _exit(1);
  std::uint32_t job = 0;
  while (true) {
    const ssize_t got = read(job_pipe, &job, sizeof job);
    if (got < 0 && errno == EINTR) continue;
    if (got != static_cast<ssize_t>(sizeof job)) break;
    OutcomeRecord record {};
    record.job = job;
    PhotoFacts facts;
    std::string error;
    const std::optional<std::string> bmp = ConvertPhoto(jobs[job].source, format, facts, error);
    record.made = bmp && PackInto(*bmp, jobs[job].output, error) ? 1 : 0;
    CopyCut(record.error, sizeof record.error, error);
    CopyCut(record.date_taken, sizeof record.date_taken, facts.date_taken);
    CopyCut(record.description, sizeof record.description, facts.description);
    if (!WriteAll(outcome_pipe, &record, sizeof record)) break;
  }
  _exit(0);
}

}  // namespace

bool RunPhotoJobs(const std::vector<PhotoJob>& jobs, const PictureFormat& format, int workers,
                  const std::function<void(std::size_t, const PhotoOutcome&)>& done,
                  std::string& error) {
  if (jobs.empty()) return true;
  const auto count = static_cast<std::size_t>(std::clamp<long long>(
      workers, 1, static_cast<long long>(jobs.size())));
  int job_pipe[2];
  int outcome_pipe[2];
  if (pipe2(job_pipe, O_CLOEXEC) != 0) {
    error = std::string("cannot start the workers: ") + std::strerror(errno);
    return false;
  }
  if (pipe2(outcome_pipe, O_CLOEXEC) != 0) {
    error = std::string("cannot start the workers: ") + std::strerror(errno);
    close(job_pipe[0]);
    close(job_pipe[1]);
    return false;
  }
  std::fflush(nullptr);  // nothing buffered is written twice by the children
  std::vector<pid_t> children;
  for (std::size_t i = 0; i < count; ++i) {
    const pid_t child = fork();
    if (child == 0) {
      close(job_pipe[1]);
      close(outcome_pipe[0]);
      WorkerMain(jobs, format, job_pipe[0], outcome_pipe[1]);
    }
    if (child < 0) break;
    children.push_back(child);
  }
  close(job_pipe[0]);
  close(outcome_pipe[1]);
  if (children.empty()) {
    error = std::string("cannot start the workers: ") + std::strerror(errno);
    close(job_pipe[1]);
    close(outcome_pipe[0]);
    return false;
  }

  // Jobs go out a few ahead of the outcomes, so neither pipe ever fills while the other waits.
  std::vector<bool> reported(jobs.size(), false);
  std::uint32_t next = 0;
  const auto send = [&] {
    if (next < jobs.size()) {
      WriteAll(job_pipe[1], &next, sizeof next);
      ++next;
      if (next == jobs.size()) close(job_pipe[1]);
    }
  };
  for (std::size_t i = 0; i < 2 * children.size(); ++i) send();
  std::size_t outcomes = 0;
  OutcomeRecord record {};
  while (outcomes < jobs.size()) {
    const ssize_t got = read(outcome_pipe[0], &record, sizeof record);
    if (got < 0 && errno == EINTR) continue;
    if (got != static_cast<ssize_t>(sizeof record) || record.job >= jobs.size()) break;
    PhotoOutcome outcome;
    outcome.made = record.made != 0;
    outcome.error = record.error;
    outcome.facts.date_taken = record.date_taken;
    outcome.facts.description = record.description;
    reported[record.job] = true;
    ++outcomes;
    done(record.job, outcome);
    send();
  }
  if (next < jobs.size()) close(job_pipe[1]);
  close(outcome_pipe[0]);
  for (const pid_t child : children) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // A job whose worker died on it (a decoder crash) never reported.
  for (std::size_t job = 0; job < jobs.size(); ++job) {
    if (reported[job]) continue;
    unlink(jobs[job].output.c_str());
    PhotoOutcome outcome;
    outcome.error = "the conversion stopped unexpectedly";
    done(job, outcome);
  }
  return true;
}
