// The C library's buffered streams, opened through the platform's path mapping, so that the
// codec reads and writes the same files as the rest of the system.
#pragma once

#include <cstdio>
#include <string>

#include "platform/types.h"

// std::fopen of the mapped path; null when the file cannot be opened.
std::FILE* OpenMappedStream(LPCSTR path, LPCSTR mode);

// The same for a path already mapped (MapSystemPath): it touches no other state of the
// platform, so another thread may open a file the module's thread has mapped.
std::FILE* OpenMachineStream(const std::string& machine_path, LPCSTR mode);
