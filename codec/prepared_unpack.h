// An unpack done ahead of time, with a codec state of its own: it may run on another thread
// while the module's own codec state serves the saver. UnpackPictureFile takes its result
// instead of decoding again when the picture file it is asked for holds exactly the bytes this
// unpack decoded.
//
// The result is kept in a store file, not in the process's heap: a memory file for an unpack
// made now, or an entry of the picture cache (picture_cache.h) that an earlier run kept. The
// store holds a header (store_layout.h) with the codec state the unpack left, then the picture
// file's bytes as decoded, then what they unpacked to; the tick copies the output to its file
// inside the kernel.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "codec/codec_state.h"
#include "codec/store_layout.h"

class PreparedUnpack {
 public:
  // A picture file, or an unpacked result, larger than this (only a damaged file unpacks to
  // more for a screen-sized picture) is not kept: the unpack is then left to the tick.
  static constexpr std::uint64_t kMaxBytes = std::uint64_t{128} << 20;

  // Reads the picture file at picture_path (the system's path form), found at machine_path
  // (its MapSystemPath), into a store of its own and unpacks it there. Touches no module-level
  // state, so it may run on any thread. An unpack that cannot stand in for the tick's own (the
  // file cannot be opened or read, is empty or over kMaxBytes, no memory or no store, more
  // than kMaxBytes unpacked) is kept as unusable, and the tick then unpacks the file itself. So
  // is one called off: when *called_off (may be null) turns true, the unpack stops within a few
  // kilobytes of input.
  PreparedUnpack(std::string picture_path, const std::string& machine_path,
                 const std::atomic<bool>* called_off = nullptr);

  // An unpack kept earlier in `store`, a descriptor of a store file (taken over, closed with
  // this object). Null, the descriptor closed, when the store is not a whole one of this
  // build's layout, is of another picture path, or was made from a file whose identity
  // (device, inode, size, modification time) is not `picture_now`'s.
  static std::unique_ptr<PreparedUnpack> FromStore(int store, const std::string& picture_path,
                                                   const FileIdentity& picture_now);

  ~PreparedUnpack();
  PreparedUnpack(const PreparedUnpack&) = delete;
  PreparedUnpack& operator=(const PreparedUnpack&) = delete;

  bool Usable() const { return usable_; }
  // Whether the store is an entry of the picture cache (FromStore), not one made now.
  bool FromCache() const { return !in_memory_; }
  const std::string& PicturePath() const { return picture_path_; }

  // True when this unpack is usable for picture_path and `input`, the picture file as opened
  // now, holds exactly the bytes it decoded. Reads `input` to its end (or to the first
  // difference).
  bool Serves(LPCSTR picture_path, std::FILE* input) const;

  // Writes the unpacked bytes to output and leaves the module's codec state as decoding
  // `input` would have: counters, tree and bit reader, and CodecStatus set to the failure the
  // unpack met, if any (else left as it was).
  void Deliver(std::FILE* input, std::FILE* output) const;

  // Copies the whole store of a usable unpack to `file` (a descriptor open for writing, at its
  // start), for the picture cache; false on a write error.
  bool CopyStoreTo(int file) const;

  // The store's bytes: header, picture file and output.
  std::uint64_t StoreBytes() const;

 private:
  PreparedUnpack() = default;

  std::string picture_path_;
  bool usable_ = false;
  int store_ = -1;
  bool in_memory_ = false;  // the store is a memory file of its own, not a cache entry
  StoreHeader header_{};
};
