// The layout of a prepared unpack's store file (prepared_unpack.h): this header, then the
// picture file's bytes as they were decoded (InputBytes of them), then the bytes they unpacked
// to (OutputBytes). A store is only read by the build that wrote it: the header begins with
// the layout's mark and version and the codec state's size, and any other is not used.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <type_traits>

#include "codec/codec_state.h"

// Which file a picture file was: enough to tell, without reading it, that it has been replaced
// or rewritten since (the bytes are compared in full before a store is used all the same).
struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::uint64_t SizeBytes = 0;
  std::int64_t ModifiedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};

inline FileIdentity IdentityOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
          static_cast<std::uint64_t>(status.st_size),
          std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec};
}

// Picture paths are formed in a 1024-byte buffer, so one always fits with its NUL.
inline constexpr int kStorePathBytes = 1024;
inline constexpr char kStoreMark[8] = {'K', 'V', 'S', 'U', 'N', 'P', 'K', '\0'};
// Raised with every change of this header or of the codec state's meaning.
inline constexpr std::uint32_t kStoreVersion = 1;

struct StoreHeader {
  char Mark[8];
  std::uint32_t Version;
  std::uint32_t CodecStateBytes;
  std::uint64_t InputBytes;
  std::uint64_t OutputBytes;
  FileIdentity Picture;               // the picture file when it was read
  char PicturePath[kStorePathBytes];  // the system's path form, NUL-terminated
  CodecState Codec;                   // as the unpack left it; its stream pointers mean nothing
};
// Written and read as raw bytes.
static_assert(std::is_trivially_copyable_v<StoreHeader>);

inline constexpr std::uint64_t kStoreInputOffset = sizeof(StoreHeader);
