#include "tools/cbmtool/import_interruption.h"

#include <unistd.h>

#include "tools/cbmtool/ending_signals.h"
#include "tools/cbmtool/photo_workers.h"

namespace {

// Set once, before the handler is installed, and never changed after.
std::vector<std::string> removed_on_signal;

void EndWorkersAndRemoveTemporaries() {
  // The workers first: none can create its file after the files are removed.
  EndPhotoWorkers();
  for (const std::string& path : removed_on_signal) unlink(path.c_str());
}

}  // namespace

void EndImportCleanlyOnSignals(std::vector<std::string> temporaries) {
  {
    const EndingSignalsHeld held;
    removed_on_signal = std::move(temporaries);
  }
  CleanUpOnEndingSignals(EndWorkersAndRemoveTemporaries);
}
