// The steps of an import before its photos: the command line, where the show goes and its
// library, the picture format, the picture directory, and the catalogue and the manifest as
// they are.
#pragma once

#include <string>
#include <vector>

#include "tools/cbmtool/import_options.h"
#include "tools/cbmtool/import_run.h"

// The options of the command line `arguments`; the import ends here when asked for its help,
// given words it does not take, or installed without its photo worker.
Ending ReadCommandLine(const std::vector<std::string>& arguments, ImportOptions& options);

// The show's "Dest" and the library beside its pictures; --next=daily ends here, silently,
// until the last turn is a day old.
Ending FindShowAndLibrary(ImportRun& run, std::string& dest);

// The picture size of the display (1920x1080 without one) and a worker per core, unless told;
// the picture format they make.
void SetPictureFormat(ImportRun& run);

// The picture directory of `dest` on this machine, made when missing.
Ending MakePictureDirectory(const std::string& dest, std::string& directory);

// Where the show goes, with the catalogue and the manifest as they are.
Ending ReadPlace(ImportRun& run, const std::string& dest, const std::string& directory);
