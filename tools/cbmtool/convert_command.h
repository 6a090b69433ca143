// cbmtool's pack and unpack commands: one input file (or standard input), one output file (or
// standard output).
#pragma once

#include "tools/cbmtool/command_line.h"

// The exit codes of every command; listed in the usage text.
enum ExitCode {
  kDone = 0,
  kUsageError = 1,
  kNoInput = 2,
  kNoOutput = 3,
  kNotAPicture = 4,  // truncated, or no picture file at all
  kNoMemory = 5,
};

// Packs (pack true) or unpacks the first operand into the second.
int RunConvert(const CommandLine& line, bool pack);
