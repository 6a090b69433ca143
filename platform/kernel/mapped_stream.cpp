/*
 * Turns a path and one of four exact mode strings into a stdio stream over a descriptor from
 * OpenRegularFile, and can cut a stream's file at its current position.
 */
#include "platform/mapped_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "platform/kernel/file_open.h"
#include "platform/kernel/path_mapping.h"

namespace {

std::optional<FileAccess> AccessOf(LPCSTR mode) {
  if (std::strcmp(mode, "rb") == 0) return FileAccess::Read;
  if (std::strcmp(mode, "wb") == 0) return FileAccess::Write;
  if (std::strcmp(mode, "wbx") == 0) return FileAccess::CreateNew;
  if (std::strcmp(mode, "wbo") == 0) return FileAccess::Overwrite;
  return std::nullopt;
}

}  // namespace

std::FILE* OpenMappedStream(LPCSTR path, LPCSTR mode) {
  return OpenMachineStream(MapSystemPath(path), mode);
}

std::FILE* OpenMachineStream(const std::string& machine_path, LPCSTR mode) {
  const std::optional<FileAccess> access = mode != nullptr ? AccessOf(mode) : std::nullopt;
  if (machine_path.empty() || !access) {
    errno = EINVAL;
    return nullptr;
  }
  const int fd = OpenRegularFile(machine_path, *access);
  if (fd < 0) return nullptr;
  // "wb" in fdopen does not truncate, so the fate of old contents is settled by the open above.
  std::FILE* stream = fdopen(fd, *access == FileAccess::Read ? "rb" : "wb");
  if (stream == nullptr) close(fd);
  return stream;
}

// Flushing first moves the descriptor's offset past buffered bytes; with that offset at 40, a
// 100-byte file is cut to 40.
void CutToWritten(std::FILE* stream) {
  std::fflush(stream);
  const int fd = fileno(stream);
  const off_t end = lseek(fd, 0, SEEK_CUR);
  if (end >= 0) static_cast<void>(ftruncate(fd, end));
}
