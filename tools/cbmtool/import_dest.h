// Where an import puts its show: the catalogue's "Dest".
#pragma once

#include <string>

#include "tools/cbmtool/import_options.h"

// The "Dest" of this import: with --next and no --dest, the catalogue's as it stands (so that
// the show goes on where it is), else the one `options` give, "pictures" below the Windows
// directory by default. Empty, with `error` set, for a directory the saver could not use.
std::string ShowDest(const ImportOptions& options, std::string& error);
