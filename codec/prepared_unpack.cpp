#include "codec/prepared_unpack.h"

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

#include "codec/picture_file.h"
#include "platform/mapped_stream.h"

namespace {

constexpr std::size_t kReadPiece = std::size_t{1} << 16;
constexpr std::size_t kRoomPerInputByte = 4;

// A write-only stream into a byte vector that refuses to grow past a limit.
struct MemorySink {
  std::vector<BYTE>* bytes;
  std::size_t limit;
  bool overflowed = false;
};

ssize_t WriteToSink(void* cookie, const char* data, std::size_t size) {
  auto* sink = static_cast<MemorySink*>(cookie);
  if (sink->overflowed || sink->bytes->size() + size > sink->limit) {
    sink->overflowed = true;
    return 0;
  }
  sink->bytes->insert(sink->bytes->end(), data, data + size);
  return static_cast<ssize_t>(size);
}

// A read-only stream over bytes in memory that ends early once it is called off.
struct MemorySource {
  const std::vector<BYTE>* bytes;
  const std::atomic<bool>* called_off;
  std::size_t position = 0;
};

ssize_t ReadFromSource(void* cookie, char* data, std::size_t size) {
  auto* source = static_cast<MemorySource*>(cookie);
  if (source->called_off != nullptr && source->called_off->load()) return 0;
  const std::size_t count = std::min(size, source->bytes->size() - source->position);
  std::memcpy(data, source->bytes->data() + source->position, count);
  source->position += count;
  return static_cast<ssize_t>(count);
}

// The whole of `input` into `bytes`; false on a read error or when it holds more than limit.
bool ReadWhole(std::FILE* input, std::vector<BYTE>& bytes, std::size_t limit) {
  // The file's size as room taken at once (the read still goes on to the end, should the file
  // grow meanwhile), so that the bytes are not copied to larger blocks as they come in.
  struct stat status {};
  if (fstat(fileno(input), &status) == 0 && status.st_size > 0) {
    bytes.reserve(std::min(limit, static_cast<std::size_t>(status.st_size)) + kReadPiece);
  }
  for (;;) {
    const std::size_t used = bytes.size();
    bytes.resize(used + kReadPiece);
    const std::size_t got = std::fread(bytes.data() + used, 1, kReadPiece, input);
    bytes.resize(used + got);
    if (bytes.size() > limit) return false;
    if (got < kReadPiece) return std::ferror(input) == 0;
  }
}

}  // namespace

PreparedUnpack::PreparedUnpack(std::string picture_path, const std::string& machine_path,
                               const std::atomic<bool>* called_off)
    : picture_path_(std::move(picture_path)), codec_(std::make_unique<CodecState>()) {
  std::FILE* file = OpenMachineStream(machine_path, "rb");
  if (file == nullptr) return;
  const bool read = ReadWhole(file, input_, kMaxBytes);
  std::fclose(file);
  if (!read || input_.empty()) return;

  // Room for the output taken at once, so that it is never copied to a larger block as it
  // grows: pages of the room that the output does not reach are never touched and so cost no
  // memory. Four times the input covers a photograph; better packed pictures grow past it.
  output_.reserve(std::min(kMaxBytes, input_.size() * kRoomPerInputByte));
  MemorySource source{&input_, called_off};
  std::FILE* input = fopencookie(&source, "rb", {ReadFromSource, nullptr, nullptr, nullptr});
  MemorySink sink{&output_, kMaxBytes};
  std::FILE* output = fopencookie(&sink, "wb", {nullptr, WriteToSink, nullptr, nullptr});
  if (input != nullptr && output != nullptr) {
    UnpackStreamWith(*codec_, input, output);
    std::fflush(output);
    usable_ = !sink.overflowed && (called_off == nullptr || !called_off->load()) &&
              (codec_->Status == CodecStatusNone || codec_->Status == CodecStatusInputEnded);
  }
  if (output != nullptr) std::fclose(output);
  if (input != nullptr) std::fclose(input);
  if (!usable_) {
    input_ = {};
    output_ = {};
  }
}

PreparedUnpack::~PreparedUnpack() = default;

bool PreparedUnpack::Serves(LPCSTR picture_path, std::FILE* input) const {
  if (!usable_ || picture_path_ != picture_path) return false;
  std::vector<BYTE> piece(kReadPiece);
  std::size_t compared = 0;
  for (;;) {
    const std::size_t got = std::fread(piece.data(), 1, kReadPiece, input);
    if (got > input_.size() - compared ||
        std::memcmp(piece.data(), input_.data() + compared, got) != 0) {
      return false;
    }
    compared += got;
    if (got < kReadPiece) return std::ferror(input) == 0 && compared == input_.size();
  }
}

void PreparedUnpack::Deliver(std::FILE* input, std::FILE* output) const {
  if (!output_.empty()) std::fwrite(output_.data(), 1, output_.size(), output);
  const WORD status_before = SharedCodec.Status;
  SharedCodec = *codec_;
  SharedCodec.BitReader.Codec = &SharedCodec;
  SharedCodec.BitWriter.Codec = &SharedCodec;
  SharedCodec.BitReader.Stream = input;
  if (codec_->Status == CodecStatusNone) SharedCodec.Status = status_before;
}
