#include "slideshow/oversized_pictures.h"

#include <sys/stat.h>

#include <map>
#include <string>
#include <tuple>

#include "codec/codec_state.h"
#include "codec/format_constants.h"
#include "codec/picture_file.h"
#include "platform/machine_files.h"

namespace {

// What tells one state of a file from another.
using FileIdentity = std::tuple<dev_t, ino_t, off_t, long, long, long, long>;

bool IdentityOf(const char* picture_path, FileIdentity& identity) {
  struct stat status {};
  if (stat(MapSystemPath(picture_path).c_str(), &status) != 0) return false;
  identity = {status.st_dev,         status.st_ino,          status.st_size,
              status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_ctim.tv_sec,
              status.st_ctim.tv_nsec};
  return true;
}

// The picture files refused, by their path, as they were then.
std::map<std::string, FileIdentity> refused;

}  // namespace

bool UnpackStoppedAtTheLoadLimit() {
  // The unpack stops before a symbol that would go past the limit: a match at most.
  return CodecStatus == CodecStatusInputEnded &&
         BytesWritten > MaxPictureFileBytes - DWORD{picture_format::MaxMatchLength};
}

bool RefusedAsTooLarge(const char* picture_path) {
  const auto found = refused.find(picture_path);
  if (found == refused.end()) return false;
  FileIdentity now;
  return IdentityOf(picture_path, now) && now == found->second;
}

void NoteLoadOutcome(const char* picture_path, bool loaded) {
  FileIdentity identity;
  if (!loaded && UnpackStoppedAtTheLoadLimit() && IdentityOf(picture_path, identity)) {
    refused[picture_path] = identity;
  } else {
    refused.erase(picture_path);
  }
}
