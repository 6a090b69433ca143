// The order of a show's pictures: by name, by the date each photo was taken, or shuffled.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/cbmtool/import_options.h"
#include "tools/cbmtool/import_show.h"

// Puts `show` in the order `options` ask for; a shuffle by `seed`, the same for the same seed.
void OrderShow(std::vector<ShowPicture>& show, const ImportOptions& options, std::uint64_t seed);
