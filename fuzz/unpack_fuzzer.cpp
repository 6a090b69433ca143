// Any bytes as picture data: the unpack must end, stay inside its memory, and leave status 0 or
// 1; what it writes must be exactly what a second run writes, and what the clarity-first
// reference decoder of the tests gives.
#include <cstdlib>

#include "codec/codec_state.h"
#include "codec/picture_file.h"
#include "fuzz/memory_streams.h"
#include "tests/codec/reference_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CodecStatus = CodecStatusNone;
  std::FILE* input = OpenReading(data, size);
  const std::vector<std::uint8_t> first = CollectOutput(input, UnpackStream);
  std::fclose(input);
  if (CodecStatus != CodecStatusNone && CodecStatus != CodecStatusInputEnded) std::abort();
  const reference::UnpackResult expected = reference::Unpack(reference::Bytes(data, data + size));
  if (first != expected.output || (CodecStatus == CodecStatusInputEnded) != expected.ended_early) {
    std::abort();
  }

  input = OpenReading(data, size);
  if (CollectOutput(input, UnpackStream) != first) std::abort();  // nothing carried over
  std::fclose(input);
  return 0;
}
