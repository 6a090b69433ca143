/*
 * Converts candidates in rounds until no photo that has room is still pending. Each round picks
 * the photos to convert, runs them through RunPhotoJobs, and lets the callback record facts, sizes
 * and failures by candidate index. Failures shorten the list for the next round, and a picture
 * file that cannot be written stops everything.
 */
#include "tools/cbmtool/show_conversion.h"

#include <cstddef>
#include <utility>

#include "tools/cbmtool/photo_workers.h"
#include "tools/cbmtool/progress_bar.h"
#include "tools/cbmtool/show_naming.h"

ConversionResult ConvertPhotos(std::vector<ShowPicture>& candidates, bool ordered_first,
                               const std::set<std::string>& taken, const PictureFormat& format,
                               const ImportOptions& options) {
  ConversionResult result;
  std::vector<bool> failed(candidates.size(), false);
  std::vector<bool> pending(candidates.size(), false);
  for (std::size_t i = 0; i < candidates.size(); ++i) pending[i] = !candidates[i].temporary.empty();
  while (result.output_error.empty()) {
    std::vector<std::size_t> alive;
    std::vector<ShowPicture> tentative;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (failed[i]) continue;
      alive.push_back(i);
      tentative.push_back(candidates[i]);
    }
    std::size_t room = alive.size();
    // Names are tried on copies, so the candidates keep theirs. With room for 3 of A to E, the
    // first round converts A, B and C; if B fails and the room stays 3, the next converts only D.
    if (ordered_first) {
      NamePictures(tentative, taken);
      room = PicturesThatFit(tentative);
    }
    std::vector<PhotoJob> jobs;
    std::vector<std::size_t> job_candidate;
    for (std::size_t k = 0; k < room; ++k) {
      if (!pending[alive[k]]) continue;
      const ShowPicture& picture = candidates[alive[k]];
      jobs.push_back({picture.source.path, picture.temporary});
      job_candidate.push_back(alive[k]);
      // Cleared before the run, so each photo is tried once, made or not; this is also what brings
      // the rounds to an end.
      pending[alive[k]] = false;
    }
    if (jobs.empty()) break;
    ProgressBar progress("importing", jobs.size(), options.quiet);
    const bool ran = RunPhotoJobs(
        jobs, format, options.jobs,
        [&](std::size_t job, const PhotoOutcome& outcome) {
          ShowPicture& picture = candidates[job_candidate[job]];
          progress.Step();
          if (outcome.made) {
            picture.facts = outcome.facts;
            picture.picture_bytes = FileBytes(picture.temporary);
            return true;
          }
          failed[job_candidate[job]] = true;
          // A picture file that cannot be written (a full disk) ends the import: the others
          // would fail alike.
          if (outcome.output_failed) {
            result.output_error = outcome.error;
            return false;
          }
          progress.Say("cbmtool: " + picture.source.display + ": skipped: " + outcome.error +
                       "\n");
          return true;
        },
        result.error);
    if (!ran) {
      result.started = false;
      break;
    }
  }
  result.failed = std::move(failed);
  return result;
}
