// _lopen, _lread and _lclose over this machine's files. A file handle is a small number of our
// own, not the descriptor itself, so a stray handle can never reach a descriptor the platform
// did not open. Only regular files open, without blocking on a FIFO or device (see
// platform/kernel/file_open.h); a write never follows a symbolic link. The share flags of the
// open mode are accepted and not enforced: this machine's file locks are advisory and the saver
// never depends on them.
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/kernel.h"
#include "platform/kernel/file_open.h"
#include "platform/kernel/path_mapping.h"

namespace {

constexpr HFILE kFirstHandle = 5;  // after the handles that devices held on the original

std::map<HFILE, int>& OpenFiles() {
  static std::map<HFILE, int> files;
  return files;
}

HFILE UnusedHandle() {
  HFILE handle = kFirstHandle;
  for (const auto& [used, fd] : OpenFiles()) {
    if (used != handle) break;
    if (handle == 0x7FFF) return HFILE_ERROR;
    ++handle;
  }
  return handle;
}

}  // namespace

HFILE _lopen(LPCSTR path, INT mode) {
  const std::string mapped = MapSystemPath(path);
  if (mapped.empty()) return HFILE_ERROR;
  const HFILE handle = UnusedHandle();
  if (handle == HFILE_ERROR) return HFILE_ERROR;
  // The write modes open an existing file only, kept as it is: never created or emptied.
  const int fd =
      OpenRegularFile(mapped, (mode & 3) == OF_READ ? FileAccess::Read : FileAccess::Update);
  if (fd < 0) return HFILE_ERROR;
  OpenFiles().emplace(handle, fd);
  return handle;
}

UINT _lread(HFILE file, void* buffer, UINT count) {
  const auto it = OpenFiles().find(file);
  if (it == OpenFiles().end() || buffer == nullptr) return 0xFFFF;
  auto* out = static_cast<char*>(buffer);
  UINT total = 0;
  while (total < count) {
    const ssize_t got = read(it->second, out + total, static_cast<std::size_t>(count - total));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return 0xFFFF;
    if (got == 0) break;
    total = static_cast<UINT>(total + static_cast<UINT>(got));
  }
  return total;
}

HFILE _lclose(HFILE file) {
  const auto it = OpenFiles().find(file);
  if (it == OpenFiles().end()) return HFILE_ERROR;
  const int result = close(it->second);
  OpenFiles().erase(it);
  return result == 0 ? 0 : HFILE_ERROR;
}
