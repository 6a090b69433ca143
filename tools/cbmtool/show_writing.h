// Putting a show in place, so that a stop at any moment leaves the old show whole or the new
// one.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "tools/cbmtool/import_manifest.h"
#include "tools/cbmtool/import_options.h"
#include "tools/cbmtool/import_show.h"

// Puts `show` in place: the manifest of every picture made so far (the new ones under their
// names to come), then the new pictures under those names, then the catalogue in one replace
// (until then the old show is whole, and whatever a stop leaves is on the manifest or a
// temporary file), then removes the pictures made before that the show no longer holds, but
// for those named in `lingering`, which stay on the disk and the manifest until the next time.
// Returns 0, or the exit code of a failure (said on standard error).
int WriteShow(const ShowPlace& place, const std::vector<ShowPicture>& show,
              const std::vector<ManifestEntry>& old_entries, const std::string& format_key,
              TitleSource titles, const std::set<std::string>& lingering, std::size_t& removed);
