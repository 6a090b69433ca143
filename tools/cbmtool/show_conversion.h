// Turning the photos of a show into their picture files, in worker processes.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "tools/cbmtool/import_options.h"
#include "tools/cbmtool/import_show.h"

// What came of converting the photos of a show.
struct ConversionResult {
  bool started = true;       // false when the workers cannot start; `error` says why
  std::string error;
  std::vector<bool> failed;  // per candidate: skipped, and named on standard error
  std::string output_error;  // the first picture file that could not be written, if any
};

// Converts the photos of `candidates` (in show order when `ordered_first`) that have no picture
// yet into their temporary files: only those the name list can hold when the order is known
// (named past `taken`), in rounds (when some fail, the next round takes the photos that move up
// into the room they leave); all of them otherwise. A picture file that cannot be written ends
// the conversion at once.
ConversionResult ConvertPhotos(std::vector<ShowPicture>& candidates, bool ordered_first,
                               const std::set<std::string>& taken, const PictureFormat& format,
                               const ImportOptions& options);
