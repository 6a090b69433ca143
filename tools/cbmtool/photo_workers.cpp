/*
 * Runs the worker program as child processes and talks to each over a pair of pipes. RunPhotoJobs
 * starts a pool, tops each worker up to two jobs, waits with poll for their records and hands the
 * results to the caller's callback. A worker that dies fails the job it was on, and the jobs
 * queued behind it are offered to the others. The display size and title calls each use one
 * short-lived worker through the same Start and Stop. The pool is shared with EndPhotoWorkers
 * through live_pool, which is set and cleared while EndingSignalsHeld is in force.
 */
#include "tools/cbmtool/photo_workers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "tools/cbmtool/ending_signals.h"
#include "tools/cbmtool/photo_worker_protocol.h"

namespace {

constexpr std::size_t kJobsAhead = 2;  // jobs a worker holds, so it never waits for the next

// The -1 values mark a worker that did not start or has been stopped, and the loops below pass
// over it by them. Answers come in the order jobs were sent, so the next record belongs to the
// front of `jobs`.
struct Worker {
  pid_t pid = -1;
  int to = -1;                   // its standard input
  int from = -1;                 // its standard output
  std::deque<std::size_t> jobs;  // sent, not yet answered, oldest first
};

// The workers of the RunPhotoJobs under way, for EndPhotoWorkers; none outside it.
std::vector<Worker>* live_pool = nullptr;

// The worker program: beside this program's own executable.
std::string WorkerProgram() {
  char self[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the length returned. From
  // "/usr/bin/cbmtool" the part up to and including the last slash, "/usr/bin/", is kept.
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return kPhotoWorkerProgram;
  std::string path(self, static_cast<std::size_t>(length));
  return path.substr(0, path.find_last_of('/') + 1) + kPhotoWorkerProgram;
}

// Starts the worker program with `arguments`, its standard input and output on pipes.
bool Start(const std::vector<std::string>& arguments, Worker& worker) {
  int in[2];
  int out[2];
  // Close-on-exec keeps later workers from inheriting these ends; a stray copy of the write end
  // would hide the end of input from this worker, and Stop would wait for it without end. The dup2
  // copies made in the child stay open across execv.
  if (pipe2(in, O_CLOEXEC) != 0) return false;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  const std::string program = WorkerProgram();
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // Taken before the fork: if this program dies before prctl takes effect, no signal comes, but
  // getppid in the child then differs from this value.
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    // A worker never outlives this program, however it ends (SIGKILL too).
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    // The palette library threads with OpenMP, which reads this as it loads: one thread per
    // worker keeps the number of cores used to the workers asked for, and the palettes the
    // same whatever that number is.
    setenv("OMP_NUM_THREADS", "1", 1);
    // Returns only on failure. Start has already answered true in the parent by then, so the
    // caller learns of it as the end of the worker's output.
    execv(program.c_str(), argv.data());
    std::fprintf(stderr, "cbmtool: %s: cannot run: %s\n", program.c_str(), std::strerror(errno));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  if (child < 0) {
    close(in[1]);
    close(out[0]);
    return false;
  }
  worker.pid = child;
  worker.to = in[1];
  worker.from = out[0];
  return true;
}

// Closing the pipes comes before the wait: the worker leaves its loop at the end of its input,
// while waiting first would block both sides. A second call does nothing, as the descriptors and
// pid are then -1.
void Stop(Worker& worker) {
  const EndingSignalsHeld held;  // EndPhotoWorkers never sees a pid already waited for
  if (worker.to >= 0) close(worker.to);
  if (worker.from >= 0) close(worker.from);
  worker.to = worker.from = -1;
  int status = 0;
  while (worker.pid > 0 && waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
  }
  worker.pid = -1;
}

// The index is queued only once both texts are written, so after a failed send the job still
// belongs to the caller, who may offer it to another worker.
bool SendJob(Worker& worker, const PhotoJob& job, std::size_t index) {
  for (const std::string* text : {&job.source, &job.output}) {
    const auto length = static_cast<std::uint32_t>(text->size());
    if (!WriteFully(worker.to, &length, sizeof length) ||
        !WriteFully(worker.to, text->data(), text->size())) {
      return false;
    }
  }
  worker.jobs.push_back(index);
  return true;
}

// The worker cuts texts to fit and ends them with a zero, so `error` carries at most 511 bytes;
// strnlen keeps the reading inside the array whatever arrives.
PhotoOutcome OutcomeOf(const OutcomeRecord& record) {
  PhotoOutcome outcome;
  outcome.made = record.made != 0;
  outcome.output_failed = record.output_failed != 0;
  outcome.error.assign(record.error, strnlen(record.error, sizeof record.error));
  outcome.facts.date_taken.assign(record.date_taken,
                                  strnlen(record.date_taken, sizeof record.date_taken));
  outcome.facts.description.assign(record.description,
                                   strnlen(record.description, sizeof record.description));
  return outcome;
}

}  // namespace

bool RunPhotoJobs(const std::vector<PhotoJob>& jobs, const PictureFormat& format, int workers,
                  const std::function<bool(std::size_t, const PhotoOutcome&)>& done,
                  std::string& error) {
  if (jobs.empty()) return true;
  // A worker that has died must not end this program when it is written to.
  signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> arguments = {
      kPhotoWorkerProgram,          "--worker",
      std::to_string(format.width), std::to_string(format.height),
      format.pad ? "1" : "0",       format.palette ? "1" : "0"};
  // At least one worker and no more than there are jobs: 8 workers for 3 jobs gives 3, and 0
  // workers gives 1.
  const std::size_t count =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(workers, 1)), jobs.size());
  std::vector<Worker> pool(count);
  {
    const EndingSignalsHeld held;
    live_pool = &pool;
  }
  const auto stop_all = [&] {
    for (Worker& worker : pool) Stop(worker);
    const EndingSignalsHeld held;
    live_pool = nullptr;
  };
  std::size_t started = 0;
  for (Worker& worker : pool)
    if (Start(arguments, worker)) ++started;
  if (started == 0) {
    error = WorkerProgram() + ": cannot start: " + std::strerror(errno);
    stop_all();
    return false;
  }

  std::size_t next = 0;
  const auto feed = [&](Worker& worker) {
    // A failed send leaves `next` where it is, so another worker can take that job; the dead
    // worker itself is dealt with when poll reports its output.
    while (worker.to >= 0 && next < jobs.size() && worker.jobs.size() < kJobsAhead) {
      if (!SendJob(worker, jobs[next], next)) break;
      ++next;
    }
  };
  bool ended = false;  // `done` answered false
  const auto fail = [&](std::size_t index, const std::string& why) {
    unlink(jobs[index].output.c_str());
    PhotoOutcome outcome;
    outcome.error = why;
    // `done` stands first so that it is called even when the run has already ended; an earlier
    // false answer is kept.
    ended = !done(index, outcome) || ended;
  };
  for (Worker& worker : pool) feed(worker);

  std::size_t answered = 0;
  while (!ended && answered < jobs.size()) {
    std::vector<pollfd> waiting;
    std::vector<Worker*> owners;
    for (Worker& worker : pool) {
      if (worker.from < 0) continue;
      waiting.push_back({worker.from, POLLIN, 0});
      owners.push_back(&worker);
    }
    if (waiting.empty()) {
      // Every worker has died: what is left was never converted.
      for (; next < jobs.size(); ++next, ++answered) fail(next, "the photo worker stopped");
      break;
    }
    if (poll(waiting.data(), waiting.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t i = 0; i < waiting.size() && !ended; ++i) {
      // A closed pipe (POLLHUP) counts as well as data: the read below then fails, which is how a
      // death is noticed.
      if (waiting[i].revents == 0) continue;
      Worker& worker = *owners[i];
      OutcomeRecord record{};
      if (worker.jobs.empty() || !ReadFully(worker.from, &record, sizeof record)) {
        // The worker died on its oldest job (a decoder crash); the ones behind it are sent again.
        if (!worker.jobs.empty()) {
          fail(worker.jobs.front(), "the photo worker stopped while converting it");
          ++answered;
          worker.jobs.pop_front();
        }
        for (const std::size_t job : worker.jobs) {
          // The dead worker is skipped, which also keeps its queue from growing while it is being
          // walked. Reaching the last of the pool without a break means that nobody took the job.
          // A worker that takes one may hold more than kJobsAhead; feed then sends it nothing
          // until it falls below that.
          for (Worker& other : pool) {
            if (other.to >= 0 && &other != &worker && SendJob(other, jobs[job], job)) break;
            if (&other == &pool.back()) {
              fail(job, "the photo worker stopped");
              ++answered;
            }
          }
        }
        worker.jobs.clear();
        Stop(worker);
        continue;
      }
      const std::size_t job = worker.jobs.front();
      worker.jobs.pop_front();
      ++answered;
      ended = !done(job, OutcomeOf(record));
      feed(worker);
    }
  }
  // Killed before stop_all, which would otherwise wait for each worker to finish the photo in
  // hand.
  if (ended) {
    for (const Worker& worker : pool)
      if (worker.pid > 0) kill(worker.pid, SIGKILL);
  }
  stop_all();
  return true;
}

void EndPhotoWorkers() {
  if (live_pool == nullptr) return;
  // The test for a positive pid matters: kill with -1 would signal every process this user may
  // signal. All are killed before the first wait, so they end side by side. The pool is left
  // unchanged.
  for (const Worker& worker : *live_pool)
    if (worker.pid > 0) kill(worker.pid, SIGKILL);
  for (const Worker& worker : *live_pool) {
    while (worker.pid > 0 && waitpid(worker.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

std::optional<std::pair<int, int>> DisplaySizeFromWorker() {
  Worker worker;
  if (!Start({kPhotoWorkerProgram, "--display-size"}, worker)) return std::nullopt;
  close(worker.to);
  worker.to = -1;
  char text[64] = {};
  std::size_t length = 0;
  // Reads until the worker closes its output, since a pipe may deliver the line in pieces. The
  // last byte of `text` stays zero for sscanf; with no display nothing is printed, and the scan
  // finds no numbers.
  while (length < sizeof text - 1) {
    const ssize_t got = read(worker.from, text + length, sizeof text - 1 - length);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    length += static_cast<std::size_t>(got);
  }
  Stop(worker);
  int width = 0;
  int height = 0;
  if (std::sscanf(text, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
    return std::nullopt;
  return std::make_pair(std::min(width, kLargestPictureSide),
                        std::min(height, kLargestPictureSide));
}

std::optional<std::vector<std::string>> AnsiTitlesFromWorker(
    const std::vector<std::string>& texts) {
  signal(SIGPIPE, SIG_IGN);
  Worker worker;
  if (!Start({kPhotoWorkerProgram, "--titles"}, worker)) return std::nullopt;
  std::vector<std::string> titles;
  // One text at a time, so that neither side waits on a full pipe.
  for (const std::string& text : texts) {
    auto length = static_cast<std::uint32_t>(text.size());
    // `length` is used again for the reply. A reply announcing more than 1048576 bytes is refused
    // before any memory is set aside for it.
    if (!WriteFully(worker.to, &length, sizeof length) ||
        !WriteFully(worker.to, text.data(), text.size()) ||
        !ReadFully(worker.from, &length, sizeof length) || length > (1u << 20)) {
      break;
    }
    std::string& title = titles.emplace_back(length, '\0');
    if (!ReadFully(worker.from, title.data(), length)) break;
  }
  Stop(worker);
  if (titles.size() != texts.size()) return std::nullopt;
  return titles;
}

// The sense is inverted: a value means trouble, and is the path to name in a message.
std::optional<std::string> MissingPhotoWorker() {
  const std::string program = WorkerProgram();
  if (access(program.c_str(), X_OK) == 0) return std::nullopt;
  return program;
}
