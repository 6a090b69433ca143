// An unpack done ahead of time, into memory, with a codec state of its own: it may run on
// another thread while the module's own codec state serves the saver. UnpackPictureFile takes
// its result instead of decoding again when the picture file it is asked for is the very file
// this unpack read.
#pragma once

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "codec/codec_state.h"

class PreparedUnpack {
 public:
  // More unpacked bytes than this (only a damaged file gives them for a screen-sized picture)
  // are not kept: the unpack is then left to the tick.
  static constexpr std::size_t kMaxBytes = std::size_t{128} << 20;

  // Unpacks the picture file at picture_path (the system's path form), found at machine_path
  // (its MapSystemPath), into memory. Touches no module-level state, so it may run on any
  // thread. An unpack that cannot stand in for the
  // tick's own (the file cannot be opened or read, no memory, more than kMaxBytes, the file
  // changed while it was read) is kept as unusable, and the tick then unpacks the file itself.
  PreparedUnpack(std::string picture_path, const std::string& machine_path);
  ~PreparedUnpack();
  PreparedUnpack(const PreparedUnpack&) = delete;
  PreparedUnpack& operator=(const PreparedUnpack&) = delete;

  // True when this unpack is usable for picture_path and `input`, the picture file as opened
  // now, is the file it read, unchanged: the same device, inode, size, modification time and
  // change time.
  bool Serves(LPCSTR picture_path, std::FILE* input) const;

  // Writes the unpacked bytes to output and leaves the module's codec state as decoding
  // `input` would have: counters, tree and bit reader, and CodecStatus set to the failure the
  // unpack met, if any (else left as it was).
  void Deliver(std::FILE* input, std::FILE* output) const;

 private:
  struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileIdentity& other) const;
  };
  static bool IdentityOf(std::FILE* stream, FileIdentity& identity);

  std::string picture_path_;
  bool usable_ = false;
  FileIdentity identity_;
  std::vector<BYTE> bytes_;
  std::unique_ptr<CodecState> codec_;
};
