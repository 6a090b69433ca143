#include <cstring>
#include <limits>

#include "codec/codec_memory.h"
#include "codec/picture_file.h"
#include "codec/two_level_decode.h"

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

void UnpackStreamUpTo(CodecState& codec, std::FILE* input, std::FILE* output,
                      DWORD most_bytes) {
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
  BlockBitReader bits(input);

  for (;;) {
    const WORD symbol = DecodeSymbol(bits, codec.Model);
    if (bits.PastEnd() || symbol == EndSymbol) break;
    if (symbol < EndSymbol) {
      if (codec.BytesWritten == most_bytes) {
        codec.Status = CodecStatusInputEnded;
        break;
      }
      out.PutLiteral(static_cast<BYTE>(symbol));
      ++codec.BytesWritten;
      continue;
    }
    const int m = symbol - FirstMatchSymbol;
    const int distance_class = m / LengthsPerClass;
    const int length = m % LengthsPerClass + MinMatchLength;
    const WORD extra = bits.TakeLeastFirst(ClassExtraBits[static_cast<std::size_t>(distance_class)]);
    if (bits.PastEnd()) break;
    if (static_cast<DWORD>(length) > most_bytes - codec.BytesWritten) {
      codec.Status = CodecStatusInputEnded;
      break;
    }
    const int gap = codec.Classes.Base[distance_class] + extra;
    if (static_cast<DWORD>(gap + length) > codec.BytesWritten) codec.MatchBeforeStart = true;
    out.CopyMatch(gap, length);
    codec.BytesWritten += static_cast<DWORD>(length);
  }
  reader.BytesReadAhead = bits.WriteBack(reader);
  out.Flush();
  CodecRelease(window);
}

void UnpackStreamWith(CodecState& codec, std::FILE* input, std::FILE* output) {
  UnpackStreamUpTo(codec, input, output, std::numeric_limits<DWORD>::max());
}

void UnpackStream(std::FILE* input, std::FILE* output) { UnpackStreamWith(SharedCodec, input, output); }

bool PictureDataEndedCleanly(std::FILE* input) {
  const bool padding_clear = BitReader.BitsLeft == 0 || (BitReader.CurrentByte & 0xFFu) == 0;
  return padding_clear && BitReader.BytesReadAhead == 0 && std::getc(input) == EOF;
}
