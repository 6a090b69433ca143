// An unpack done ahead of time, into memory, with a codec state of its own: it may run on
// another thread while the module's own codec state serves the saver. UnpackPictureFile takes
// its result instead of decoding again when the picture file it is asked for holds exactly the
// bytes this unpack decoded.
#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "codec/codec_state.h"

class PreparedUnpack {
 public:
  // A picture file, or an unpacked result, larger than this (only a damaged file unpacks to
  // more for a screen-sized picture) is not kept: the unpack is then left to the tick.
  static constexpr std::size_t kMaxBytes = std::size_t{128} << 20;

  // Reads the picture file at picture_path (the system's path form), found at machine_path
  // (its MapSystemPath), in one piece and unpacks it into memory. Touches no module-level
  // state, so it may run on any thread. An unpack that cannot stand in for the tick's own (the
  // file cannot be opened or read, is empty or over kMaxBytes, no memory, more than kMaxBytes
  // unpacked) is kept as unusable, and the tick then unpacks the file itself. So is one
  // called off: when *called_off (may be null) turns true, the unpack stops within a few
  // kilobytes of input.
  PreparedUnpack(std::string picture_path, const std::string& machine_path,
                 const std::atomic<bool>* called_off = nullptr);
  ~PreparedUnpack();
  PreparedUnpack(const PreparedUnpack&) = delete;
  PreparedUnpack& operator=(const PreparedUnpack&) = delete;

  // True when this unpack is usable for picture_path and `input`, the picture file as opened
  // now, holds exactly the bytes it decoded. Reads `input` to its end (or to the first
  // difference).
  bool Serves(LPCSTR picture_path, std::FILE* input) const;

  // Writes the unpacked bytes to output and leaves the module's codec state as decoding
  // `input` would have: counters, tree and bit reader, and CodecStatus set to the failure the
  // unpack met, if any (else left as it was).
  void Deliver(std::FILE* input, std::FILE* output) const;

 private:
  std::string picture_path_;
  bool usable_ = false;
  std::vector<BYTE> input_;   // the picture file as read
  std::vector<BYTE> output_;  // what it unpacked to
  std::unique_ptr<CodecState> codec_;
};
