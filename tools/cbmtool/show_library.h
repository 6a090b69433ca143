// The photo library an import leaves for the next selections (photo_library.h).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "tools/cbmtool/import_options.h"
#include "tools/cbmtool/import_show.h"
#include "tools/cbmtool/photo_library.h"

// The library after this import: with `--next`, the one read, going on after the last photo of
// `show`; with `--add`, the one read (if any) with the photos added (those after the first
// `kept` of the show, and those `beyond` it) at its end; otherwise, when photos lie `beyond` the
// show, all of them in show order, the next selection starting after the show; none when every
// photo is in the show.
std::optional<PhotoLibrary> LibraryAfter(const ImportOptions& options,
                                         const std::optional<PhotoLibrary>& library,
                                         const std::vector<ShowPicture>& show,
                                         const std::vector<ShowPicture>& beyond,
                                         std::size_t kept);
