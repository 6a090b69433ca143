#include "codec/prepared_unpack.h"

#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "codec/picture_file.h"
#include "platform/mapped_stream.h"

namespace {

constexpr std::size_t kPieceBytes = std::size_t{1} << 16;
// The pieces in which the tick compares the picture file with the bytes decoded.
constexpr std::size_t kComparePieceBytes = std::size_t{1} << 20;

// A memory store given back by an unpack done with it, for the next one to empty and use: so
// its pages are freed on the thread that prepares, not on the one that delivers (5 ms for a
// 3840 x 2160 picture).
std::mutex spare_store_lock;
int spare_store = -1;

int TakeMemoryStore() {
  int store = -1;
  {
    const std::lock_guard<std::mutex> hold(spare_store_lock);
    std::swap(store, spare_store);
  }
  if (store >= 0 && ftruncate(store, 0) == 0) return store;
  if (store >= 0) close(store);
  // A memory file: the pages of the result are not part of the process's own memory, and the
  // tick copies them out inside the kernel.
  return memfd_create("kovashow-prepared-unpack", MFD_CLOEXEC);
}

void GiveBackMemoryStore(int store) {
  {
    const std::lock_guard<std::mutex> hold(spare_store_lock);
    if (spare_store < 0) {
      spare_store = store;
      return;
    }
  }
  close(store);
}

bool WriteAllAt(int file, const void* data, std::size_t size, std::uint64_t offset) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = pwrite(file, bytes, size, static_cast<off_t>(offset));
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<std::size_t>(put);
    offset += static_cast<std::uint64_t>(put);
  }
  return true;
}

// Copies `size` bytes of `from`, starting at `offset`, to `to` at its current position: inside
// the kernel when it can, else through a buffer. False when fewer could be copied.
bool CopyRange(int from, std::uint64_t offset, std::uint64_t size, int to) {
  auto at = static_cast<off_t>(offset);
  while (size > 0) {
    const ssize_t sent = sendfile(to, from, &at, std::min<std::uint64_t>(size, 1u << 30));
    if (sent <= 0) break;
    size -= static_cast<std::uint64_t>(sent);
  }
  std::vector<char> piece(size > 0 ? kPieceBytes : 0);
  while (size > 0) {
    const ssize_t got = pread(from, piece.data(), std::min<std::uint64_t>(size, kPieceBytes), at);
    if (got <= 0) return false;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(to, piece.data() + done, static_cast<std::size_t>(got - done));
      if (put <= 0) return false;
      done += put;
    }
    at += got;
    size -= static_cast<std::uint64_t>(got);
  }
  return true;
}

// A read-only stream over a range of a store that ends early once it is called off.
struct StoreSource {
  int store;
  std::uint64_t offset;
  std::uint64_t end;
  const std::atomic<bool>* called_off;
};

ssize_t ReadFromSource(void* cookie, char* data, std::size_t size) {
  auto* source = static_cast<StoreSource*>(cookie);
  if (source->called_off != nullptr && source->called_off->load()) return 0;
  const std::size_t count = std::min<std::uint64_t>(size, source->end - source->offset);
  const ssize_t got = pread(source->store, data, count, static_cast<off_t>(source->offset));
  if (got > 0) source->offset += static_cast<std::uint64_t>(got);
  return got;
}

// A write-only stream appending to a store, refusing to grow past a limit.
struct StoreSink {
  int store;
  std::uint64_t offset;
  std::uint64_t written = 0;
  std::uint64_t limit;
  bool failed = false;
};

ssize_t WriteToSink(void* cookie, const char* data, std::size_t size) {
  auto* sink = static_cast<StoreSink*>(cookie);
  if (sink->failed || sink->written + size > sink->limit ||
      !WriteAllAt(sink->store, data, size, sink->offset + sink->written)) {
    sink->failed = true;
    return 0;
  }
  sink->written += size;
  return static_cast<ssize_t>(size);
}

// The picture file into the store behind its header; its identity into `identity`. False when
// it cannot be read whole, is empty or holds more than `limit` bytes.
bool ReadPictureIntoStore(const std::string& machine_path, int store, std::uint64_t limit,
                          FileIdentity& identity, std::uint64_t& size) {
  std::FILE* file = OpenMachineStream(machine_path, "rb");
  if (file == nullptr) return false;
  struct stat status {};
  bool read = fstat(fileno(file), &status) == 0;
  if (read) identity = IdentityOf(status);
  std::vector<char> piece(kPieceBytes);
  size = 0;
  while (read) {
    const std::size_t got = std::fread(piece.data(), 1, kPieceBytes, file);
    read = size + got <= limit && WriteAllAt(store, piece.data(), got, kStoreInputOffset + size);
    size += got;
    if (got < kPieceBytes) {
      read = read && std::ferror(file) == 0;
      break;
    }
  }
  std::fclose(file);
  return read && size > 0;
}

}  // namespace

PreparedUnpack::PreparedUnpack(std::string picture_path, const std::string& machine_path,
                               const std::atomic<bool>* called_off)
    : picture_path_(std::move(picture_path)) {
  store_ = TakeMemoryStore();
  in_memory_ = true;
  if (store_ < 0 || picture_path_.size() >= kStorePathBytes) return;
  std::uint64_t input_bytes = 0;
  if (!ReadPictureIntoStore(machine_path, store_, kMaxBytes, header_.Picture, input_bytes)) {
    return;
  }
  // The unpack reads the copy in the store, so its bytes are exactly the ones decoded.
  StoreSource source{store_, kStoreInputOffset, kStoreInputOffset + input_bytes, called_off};
  std::FILE* input = fopencookie(&source, "rb", {ReadFromSource, nullptr, nullptr, nullptr});
  StoreSink sink{store_, kStoreInputOffset + input_bytes, 0, kMaxBytes};
  std::FILE* output = fopencookie(&sink, "wb", {nullptr, WriteToSink, nullptr, nullptr});
  if (input != nullptr && output != nullptr) {
    std::setvbuf(output, nullptr, _IOFBF, kPieceBytes);
    UnpackStreamWith(header_.Codec, input, output);
    std::fflush(output);
    usable_ = !sink.failed && (called_off == nullptr || !called_off->load()) &&
              (header_.Codec.Status == CodecStatusNone ||
               header_.Codec.Status == CodecStatusInputEnded);
  }
  if (output != nullptr) std::fclose(output);
  if (input != nullptr) std::fclose(input);
  if (!usable_) return;

  std::memcpy(header_.Mark, kStoreMark, sizeof header_.Mark);
  header_.Version = kStoreVersion;
  header_.CodecStateBytes = sizeof(CodecState);
  header_.InputBytes = input_bytes;
  header_.OutputBytes = sink.written;
  std::memcpy(header_.PicturePath, picture_path_.c_str(), picture_path_.size() + 1);
  usable_ = WriteAllAt(store_, &header_, sizeof header_, 0);
}

std::unique_ptr<PreparedUnpack> PreparedUnpack::FromStore(int store,
                                                          const std::string& picture_path,
                                                          const FileIdentity& picture_now) {
  std::unique_ptr<PreparedUnpack> kept(new PreparedUnpack());
  kept->store_ = store;
  StoreHeader& header = kept->header_;
  struct stat status {};
  if (pread(store, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
      fstat(store, &status) != 0) {
    return nullptr;
  }
  const bool whole =
      std::memcmp(header.Mark, kStoreMark, sizeof header.Mark) == 0 &&
      header.Version == kStoreVersion && header.CodecStateBytes == sizeof(CodecState) &&
      header.InputBytes > 0 && header.InputBytes <= kMaxBytes && header.OutputBytes <= kMaxBytes &&
      static_cast<std::uint64_t>(status.st_size) ==
          kStoreInputOffset + header.InputBytes + header.OutputBytes &&
      header.PicturePath[kStorePathBytes - 1] == '\0';
  if (!whole || picture_path != header.PicturePath || !(header.Picture == picture_now)) {
    return nullptr;
  }
  kept->picture_path_ = picture_path;
  kept->usable_ = true;
  return kept;
}

PreparedUnpack::~PreparedUnpack() {
  if (store_ >= 0 && in_memory_) {
    GiveBackMemoryStore(store_);
  } else if (store_ >= 0) {
    close(store_);
  }
}

bool PreparedUnpack::Serves(LPCSTR picture_path, std::FILE* input) const {
  if (!usable_ || picture_path_ != picture_path) return false;
  std::vector<char> piece(kComparePieceBytes);
  std::vector<char> kept(kComparePieceBytes);
  std::uint64_t compared = 0;
  for (;;) {
    const std::size_t got = std::fread(piece.data(), 1, kComparePieceBytes, input);
    if (got > header_.InputBytes - compared ||
        pread(store_, kept.data(), got, static_cast<off_t>(kStoreInputOffset + compared)) !=
            static_cast<ssize_t>(got) ||
        std::memcmp(piece.data(), kept.data(), got) != 0) {
      return false;
    }
    compared += got;
    if (got < kComparePieceBytes) {
      return std::ferror(input) == 0 && compared == header_.InputBytes;
    }
  }
}

void PreparedUnpack::Deliver(std::FILE* input, std::FILE* output) const {
  std::fflush(output);
  CopyRange(store_, kStoreInputOffset + header_.InputBytes, header_.OutputBytes, fileno(output));
  const WORD status_before = SharedCodec.Status;
  SharedCodec = header_.Codec;
  SharedCodec.BitReader.Codec = &SharedCodec;
  SharedCodec.BitWriter.Codec = &SharedCodec;
  SharedCodec.BitReader.Stream = input;
  SharedCodec.BitWriter.Stream = nullptr;
  if (header_.Codec.Status == CodecStatusNone) SharedCodec.Status = status_before;
}

bool PreparedUnpack::CopyStoreTo(int file) const {
  return usable_ && CopyRange(store_, 0, StoreBytes(), file);
}

std::uint64_t PreparedUnpack::StoreBytes() const {
  return kStoreInputOffset + header_.InputBytes + header_.OutputBytes;
}
