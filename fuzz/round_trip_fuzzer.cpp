// Any bytes packed and unpacked again must come back unchanged, with no failure recorded.
#include <cstdlib>

#include "codec/codec_state.h"
#include "codec/picture_file.h"
#include "fuzz/memory_streams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Success does not clear CodecStatus, so it has to start clear for the one check after both
  // operations to speak for this input.
  CodecStatus = CodecStatusNone;
  std::FILE* input = OpenReading(data, size);
  const std::vector<std::uint8_t> picture = CollectOutput(input, PackStream);
  std::fclose(input);

  std::FILE* packed = OpenReading(picture.data(), picture.size());
  const std::vector<std::uint8_t> unpacked = CollectOutput(packed, UnpackStream);
  std::fclose(packed);
  if (CodecStatus != CodecStatusNone) std::abort();
  // Sizes are compared first, since std::equal reads as many bytes of data as unpacked holds.
  if (unpacked.size() != size || (size > 0 && !std::equal(unpacked.begin(), unpacked.end(), data))) {
    std::abort();
  }
  return 0;
}
