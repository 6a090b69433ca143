// Picture files that unpack to more than the saver loads (a small file can hold a bitmap of
// any size): the tick unpacks such a file up to the limit, then cannot load it. The refusal is
// remembered for the file as it is (device, inode, size, times), so that later ticks do not
// unpack it again until the file changes.
#pragma once

// Whether the unpack just done stopped at the largest bitmap file the saver loads.
bool UnpackStoppedAtTheLoadLimit();

// Whether the picture file at `picture_path` (the system's form) was refused so and has not
// changed since.
bool RefusedAsTooLarge(const char* picture_path);

// After the tick unpacked `picture_path` and loaded it: remembers the refusal when the unpack
// stopped at the limit and nothing could be loaded; forgets any refusal otherwise.
void NoteLoadOutcome(const char* picture_path, bool loaded);
