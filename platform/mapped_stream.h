// The C library's buffered streams, opened through the platform's path mapping, so that the
// codec reads and writes the same files as the rest of the system.
#pragma once

#include <cstdio>
#include <string>

#include "platform/types.h"

// A stream on the mapped path, opened as OpenRegularFile opens files (platform/kernel/
// file_open.h): "rb" reads an existing regular file, "wb" writes one (created when missing,
// never through a symbolic link), "wbx" writes a new one, "wbo" writes over one (as "wb", but
// not emptied: the writer cuts it to its length with CutToWritten). Null (errno set) when the
// file cannot be opened, is not a regular file, or the mode is none of these.
std::FILE* OpenMappedStream(LPCSTR path, LPCSTR mode);

// The same for a path already mapped (MapSystemPath): it touches no other state of the
// platform, so another thread may open a file the module's thread has mapped.
std::FILE* OpenMachineStream(const std::string& machine_path, LPCSTR mode);

// Flushes a stream written from its start and cuts its file where the writing stopped, so a
// "wbo" stream leaves the file a "wb" stream would. Writing over the old bytes spares the kernel
// freeing the file's pages and taking new ones (a 24 MB bitmap file each tick).
void CutToWritten(std::FILE* stream);
