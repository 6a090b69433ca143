// --add: the show as it stands, which the new photos join.
#pragma once

#include <string>
#include <vector>

#include "tools/cbmtool/import_manifest.h"
#include "tools/cbmtool/import_show.h"

// --add: the pictures the show holds now, in its order, each kept as it is. Empty, with `error`
// set, when the new photos cannot join it: its pictures lie in another directory than `dest`,
// or were made in another format than `format_key`.
std::vector<ShowPicture> KeptShow(const ShowPlace& place,
                                  const std::vector<ManifestEntry>& old_entries,
                                  const std::string& format_key, std::string& error);
