// An import ended by a signal (SIGINT, SIGTERM, SIGHUP) ends its photo workers and removes the
// new picture files not yet named, so that neither outlives it: the old show stays as it was.
#pragma once

#include <string>
#include <vector>

// From now on until the program ends; `temporaries` are the paths of the new picture files.
void EndImportCleanlyOnSignals(std::vector<std::string> temporaries);
