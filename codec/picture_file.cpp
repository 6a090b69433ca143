// The picture-file calls: both files opened through the platform's path mapping, the stream
// operation run between them, both closed.
#include "codec/picture_file.h"

#include "codec/codec_state.h"
#include "platform/mapped_stream.h"

namespace {

using StreamOperation = void (*)(std::FILE* input, std::FILE* output);

WORD RunOnFiles(LPCSTR input_path, LPCSTR output_path, StreamOperation operation) {
  std::FILE* input = OpenMappedStream(input_path, "rb");
  if (input == nullptr) {
    CodecStatus = CodecStatusNoInput;
    return CodecStatusNoInput;
  }
  std::FILE* output = OpenMappedStream(output_path, "wb");
  if (output == nullptr) {
    std::fclose(input);
    CodecStatus = CodecStatusNoOutput;
    return CodecStatusNoOutput;
  }
  operation(input, output);
  std::fclose(output);
  std::fclose(input);
  return CodecStatusNone;
}

}  // namespace

WORD UnpackPictureFile(LPCSTR picture_path, LPCSTR output_path) {
  return RunOnFiles(picture_path, output_path, UnpackStream);
}

WORD PackPictureFile(LPCSTR input_path, LPCSTR picture_path) {
  return RunOnFiles(input_path, picture_path, PackStream);
}
