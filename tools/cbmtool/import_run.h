// What the steps of one `cbmtool import` share, and how a step ends the import.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/cbmtool/import_manifest.h"
#include "tools/cbmtool/import_options.h"
#include "tools/cbmtool/import_show.h"
#include "tools/cbmtool/photo_library.h"

// An exit code when the import ends at this step; none when it goes on.
using Ending = std::optional<int>;

// What the steps of one import share, filled in as they go.
struct ImportRun {
  ImportOptions options;
  std::string library_path;
  std::optional<PhotoLibrary> library;  // as read, then as this import leaves it
  PictureFormat format;
  std::string format_key;
  ShowPlace place;
  std::vector<ManifestEntry> old_entries;
  std::set<std::string> taken;  // the names no new picture may take
  std::uint64_t seed = 0;
  bool ordered_first = false;  // the show's order is known before any conversion
  std::size_t kept_count = 0;  // --add: the show's own pictures, first among the candidates
  bool left_out = false;       // a photo asked for is not in the show
};
