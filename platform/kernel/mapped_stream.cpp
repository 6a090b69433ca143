#include "platform/kernel/mapped_stream.h"

// Interim: opens the path as given, until the path mapping lands.
std::FILE* OpenMappedStream(LPCSTR path, LPCSTR mode) { return std::fopen(path, mode); }
