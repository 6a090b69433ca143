#include <cstring>

#include "codec/bit_stream.h"
#include "codec/codec_memory.h"
#include "codec/huffman_model.h"
#include "codec/picture_file.h"

using namespace picture_format;

namespace {

// The window doubles as the output buffer: every output byte is stored at the next window
// position, so the bytes between `flushed` and the current position are written out in one
// piece when the position wraps and when the unpack ends.
struct OutputWindow {
  BYTE* bytes;
  std::FILE* output;
  int position = 0;
  int flushed = 0;

  void Flush() {
    if (position > flushed) {
      std::fwrite(bytes + flushed, 1, static_cast<std::size_t>(position - flushed), output);
    }
    flushed = position;
  }
  void Wrap() {
    Flush();
    position = 0;
    flushed = 0;
  }

  void PutLiteral(BYTE byte) {
    bytes[position] = byte;
    if (++position == WindowSize) Wrap();
  }

  // Copies length bytes from gap + length bytes back, forward one byte at a time in effect, so
  // that across the wrap each source byte is read before it is replaced.
  void CopyMatch(int gap, int length) {
    int source = position - (gap + length);
    if (source < 0) source += WindowSize;
    if (source + length <= WindowSize && position + length < WindowSize) {
      // Neither side wraps. The source lies before the destination, or after it when it was
      // taken across the wrap; a forward copy then equals memmove.
      std::memmove(bytes + position, bytes + source, static_cast<std::size_t>(length));
      position += length;
      return;
    }
    for (int i = 0; i < length; ++i) {
      bytes[position] = bytes[source];
      if (++source == WindowSize) source = 0;
      if (++position == WindowSize) Wrap();
    }
  }
};

}  // namespace

void UnpackStreamWith(CodecState& codec, std::FILE* input, std::FILE* output) {
  ResetCodec(codec);
  BitReaderState& reader = codec.BitReader;
  reader.Stream = input;
  auto* window = static_cast<BYTE*>(CodecAllocate(WindowSize));
  if (window == nullptr) {
    codec.Status = CodecStatusNoMemory;
    return;
  }
  std::memset(window, 0, WindowSize);
  OutputWindow out{window, output};

  for (;;) {
    const WORD symbol = DecodeSymbol(reader);
    if (reader.InputEnded || symbol == EndSymbol) break;
    if (symbol < EndSymbol) {
      out.PutLiteral(static_cast<BYTE>(symbol));
      ++codec.BytesWritten;
      continue;
    }
    const int m = symbol - FirstMatchSymbol;
    const int distance_class = m / LengthsPerClass;
    const int length = m % LengthsPerClass + MinMatchLength;
    const WORD extra = ReadBits(reader, static_cast<INT>(ClassExtraBits[static_cast<std::size_t>(distance_class)]));
    if (reader.InputEnded) break;
    out.CopyMatch(codec.Classes.Base[distance_class] + extra, length);
    codec.BytesWritten += static_cast<DWORD>(length);
  }
  out.Flush();
  CodecRelease(window);
}

void UnpackStream(std::FILE* input, std::FILE* output) { UnpackStreamWith(SharedCodec, input, output); }
