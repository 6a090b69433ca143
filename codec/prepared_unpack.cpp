#include "codec/prepared_unpack.h"

#include <sys/stat.h>

#include "codec/picture_file.h"
#include "platform/kernel/mapped_stream.h"

namespace {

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

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool PreparedUnpack::FileIdentity::operator==(const FileIdentity& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

bool PreparedUnpack::IdentityOf(std::FILE* stream, FileIdentity& identity) {
  struct stat status{};
  if (fstat(fileno(stream), &status) != 0) return false;
  identity = {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
  return true;
}

PreparedUnpack::PreparedUnpack(std::string picture_path, const std::string& machine_path)
    : picture_path_(std::move(picture_path)), codec_(std::make_unique<CodecState>()) {
  std::FILE* input = OpenMachineStream(machine_path, "rb");
  if (input == nullptr) return;
  FileIdentity before;
  FileIdentity after;
  MemorySink sink{&bytes_, kMaxBytes};
  const cookie_io_functions_t functions{nullptr, WriteToSink, nullptr, nullptr};
  std::FILE* output = fopencookie(&sink, "wb", functions);
  if (output != nullptr && IdentityOf(input, before)) {
    UnpackStreamWith(*codec_, input, output);
    std::fflush(output);
    usable_ = !sink.overflowed && std::ferror(input) == 0 && IdentityOf(input, after) &&
              before == after &&
              (codec_->Status == CodecStatusNone || codec_->Status == CodecStatusInputEnded);
    identity_ = before;
  }
  if (output != nullptr) std::fclose(output);
  std::fclose(input);
  if (!usable_) bytes_ = {};
}

PreparedUnpack::~PreparedUnpack() = default;

bool PreparedUnpack::Serves(LPCSTR picture_path, std::FILE* input) const {
  FileIdentity now;
  return usable_ && picture_path_ == picture_path && IdentityOf(input, now) && now == identity_;
}

void PreparedUnpack::Deliver(std::FILE* input, std::FILE* output) const {
  if (!bytes_.empty()) std::fwrite(bytes_.data(), 1, bytes_.size(), output);
  const WORD status_before = SharedCodec.Status;
  SharedCodec = *codec_;
  SharedCodec.BitReader.Codec = &SharedCodec;
  SharedCodec.BitWriter.Codec = &SharedCodec;
  SharedCodec.BitReader.Stream = input;
  if (codec_->Status == CodecStatusNone) SharedCodec.Status = status_before;
}
