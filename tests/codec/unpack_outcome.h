// What an UnpackPictureFile call leaves behind, for the tests that compare an unpack served by
// a prepared or cached result with one decoded there and then.
#pragma once

#include <optional>
#include <string>

#include "codec/codec_state.h"
#include "tests/codec/codec_test_support.h"

class PreparedUnpack;

namespace codec_test {

struct UnpackOutcome {
  WORD result;
  WORD status;
  DWORD bytes_read;
  DWORD bytes_written;
  std::optional<Bytes> output;  // none when the output file does not exist
  HuffmanTree model;
};

// UnpackPictureFile(picture, output, prepared) into a fresh output file, after an earlier
// failure (CodecStatusNoOutput) that an unpack without one leaves as it is.
UnpackOutcome UnpackWith(const std::string& picture, const std::string& output,
                         const PreparedUnpack* prepared);

// Expects every part of the two outcomes to be equal; `what` names the case.
void ExpectSameOutcome(const UnpackOutcome& with, const UnpackOutcome& without, const char* what);

// A picture file packed from `original`, and two others it can be replaced with: cut short
// before its end symbol, and with other bytes of the same size.
struct PictureVariants {
  Bytes packed;
  Bytes damaged;
  Bytes same_size_other;
};
PictureVariants VariantsOf(const Bytes& original);

// Whether `prepared` serves the picture file at `picture` as it is now.
bool ServesFile(const PreparedUnpack& prepared, const std::string& picture);

}  // namespace codec_test
