/*
 * Opens C streams, with MapSystemPath applied first or on a machine path as given; a failed
 * mapping arrives as an empty path and gives null.
 */
#include "platform/mapped_stream.h"

#include <string>

#include "platform/kernel/path_mapping.h"

std::FILE* OpenMappedStream(LPCSTR path, LPCSTR mode) {
  return OpenMachineStream(MapSystemPath(path), mode);
}

std::FILE* OpenMachineStream(const std::string& machine_path, LPCSTR mode) {
  if (machine_path.empty() || mode == nullptr) return nullptr;
  return std::fopen(machine_path.c_str(), mode);
}
