// The picture-file calls: both files opened through the platform's path mapping, the stream
// operation run between them, both closed.
#include "codec/picture_file.h"

#include "codec/codec_state.h"
#include "codec/prepared_unpack.h"
#include "platform/mapped_stream.h"

namespace {

// operation(input, output) between the opening and the closing.
template <typename StreamOperation>
WORD RunOnFiles(LPCSTR input_path, LPCSTR output_path, StreamOperation operation) {
  // The output is written over its old bytes and cut to its length at the end: the file a
  // fresh one would be, without the kernel freeing its pages and taking new ones.
  std::FILE* input = OpenMappedStream(input_path, "rb");
  if (input == nullptr) {
    CodecStatus = CodecStatusNoInput;
    return CodecStatusNoInput;
  }
  std::FILE* output = OpenMappedStream(output_path, "wbo");
  if (output == nullptr) {
    std::fclose(input);
    CodecStatus = CodecStatusNoOutput;
    return CodecStatusNoOutput;
  }
  operation(input, output);
  CutToWritten(output);
  std::fclose(output);
  std::fclose(input);
  return CodecStatusNone;
}

}  // namespace

WORD UnpackPictureFile(LPCSTR picture_path, LPCSTR output_path) {
  return UnpackPictureFile(picture_path, output_path, nullptr);
}

WORD UnpackPictureFile(LPCSTR picture_path, LPCSTR output_path, const PreparedUnpack* prepared) {
  return RunOnFiles(picture_path, output_path, [&](std::FILE* input, std::FILE* output) {
    if (prepared != nullptr && prepared->Serves(picture_path, input)) {
      prepared->Deliver(input, output);
      return;
    }
    if (prepared != nullptr) std::rewind(input);  // Serves may have read some of it
    // Nothing beyond the largest bitmap file the saver loads is written.
    UnpackStreamUpTo(SharedCodec, input, output, MaxPictureFileBytes);
  });
}

WORD PackPictureFile(LPCSTR input_path, LPCSTR picture_path) {
  return RunOnFiles(input_path, picture_path, PackStream);
}
