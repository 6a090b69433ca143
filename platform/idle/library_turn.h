// The photo library's daily turn: after each saver run kovashow-idle lets a library larger than
// one show put its next selection in place ("cbmtool import --next=daily -q", the cbmtool beside
// kovashow-idle), at idle priority while the user works, so that the next saver finds the new
// selection ready.
#pragma once

#include <sys/types.h>

#include <string>

class LibraryTurn {
 public:
  // Starts the turn unless the last one still runs or there is no cbmtool in `own_directory`.
  void Start(const std::string& own_directory);

 private:
  pid_t running_ = 0;  // the turn that was started last, 0 when none
};
