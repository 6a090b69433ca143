// Converting and packing photos in worker processes (cbmtool-photo-worker, see
// photo_worker_protocol.h), one photo per worker at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/cbmtool/photo_conversion.h"

struct PhotoJob {
  std::string source;  // the photo
  std::string output;  // the picture file to create; it must not exist yet
};

struct PhotoOutcome {
  bool made = false;
  bool output_failed = false;  // not made since its file could not be written (a full disk)
  std::string error;           // why not, when not made
  PhotoFacts facts;
};

// Makes every job's picture file with `workers` processes (at least 1); the file of a job that
// succeeds is complete and flushed to the disk. `done` runs in this process as each job ends,
// in the order they end; when it answers false, the run ends there: the workers are ended and
// the jobs not yet answered dropped (a file one of them was making may be left). False, with
// `error` set, when no worker can be started.
bool RunPhotoJobs(const std::vector<PhotoJob>& jobs, const PictureFormat& format, int workers,
                  const std::function<bool(std::size_t, const PhotoOutcome&)>& done,
                  std::string& error);

// Ends the workers of the RunPhotoJobs under way at once and waits for them; for a signal
// handler (async-signal-safe).
void EndPhotoWorkers();

// The primary display's size, as the worker program finds it; none without a display.
std::optional<std::pair<int, int>> DisplaySizeFromWorker();

// `texts` in the 8-bit set as the worker program spells them (title_text.h), in order; none
// when no worker can be started or it fails.
std::optional<std::vector<std::string>> AnsiTitlesFromWorker(const std::vector<std::string>& texts);

// The path of the worker program when it is not there to run (cbmtool installed without its
// photo import); none when it is.
std::optional<std::string> MissingPhotoWorker();
