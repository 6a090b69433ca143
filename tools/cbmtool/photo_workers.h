// Converting and packing photos in worker processes, one photo per process at a time: the
// picture codec keeps one state per process, and processes keep a photo that crashes its
// decoder from taking the import down with it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tools/cbmtool/photo_conversion.h"

struct PhotoJob {
  std::string source;  // the photo
  std::string output;  // the picture file to create; it must not exist yet
};

struct PhotoOutcome {
  bool made = false;
  std::string error;  // why not, when not made
  PhotoFacts facts;
};

// Makes every job's picture file with `workers` processes (at least 1); the file of a job that
// succeeds is complete and flushed to the disk. `done` runs in this process as each job ends,
// in the order they end. False, with `error` set, when the workers cannot be started.
bool RunPhotoJobs(const std::vector<PhotoJob>& jobs, const PictureFormat& format, int workers,
                  const std::function<void(std::size_t, const PhotoOutcome&)>& done,
                  std::string& error);
