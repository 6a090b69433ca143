#include "platform/mapped_stream.h"

#include <string>

#include "platform/kernel/path_mapping.h"

std::FILE* OpenMappedStream(LPCSTR path, LPCSTR mode) {
  const std::string mapped = MapSystemPath(path);
  if (mapped.empty() || mode == nullptr) return nullptr;
  return std::fopen(mapped.c_str(), mode);
}
