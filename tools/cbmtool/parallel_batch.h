// cbmtool pack|unpack -j JOBS IN... -d OUTDIR: several files at once, each by a cbmtool process
// of its own, so that each output is exactly what `cbmtool pack|unpack IN OUT` gives alone.
#pragma once

// True when the arguments ask for a batch (the second argument is -j).
bool IsParallelBatch(int argc, char** argv);

// Runs the batch: pack gives OUTDIR/NAME.cbm for each IN named NAME; unpack gives OUTDIR/NAME
// for IN named NAME.cbm (NAME.out for an IN without that ending). At most JOBS at a time.
// Returns 0 when every file was done, 1 for a usage error, else the exit code of the first
// file (in the order given) that failed; each failure is reported by its own process.
int RunParallelBatch(int argc, char** argv);
