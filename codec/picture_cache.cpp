/*
 * Stores finished unpacks as files in one per-user directory and finds them again through a hash
 * of the picture's path. A lookup opens the directory, then the entry relative to that descriptor,
 * checks owner and mode on the opened files, and leaves the header checks to
 * PreparedUnpack::FromStore; callers that need certainty also compare the picture's bytes. Keeping
 * an unpack runs in a fixed order: write a partial file, rename it over the entry, then trim the
 * directory to its bound.
 */
#include "codec/picture_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/mapped_stream.h"

namespace {

// EntryName builds names from this prefix and suffix and IsEntryName recognises them, so after a
// change to either, files under the old names are no longer counted or trimmed.
constexpr char kEntryPrefix[] = "unpacked-";
constexpr char kEntrySuffix[] = ".store";
constexpr char kOwnDirectory[] = "kovashow";

// The entry's file name: a hash (64-bit FNV-1a) of the picture's path.
std::string EntryName(const std::string& picture_path) {
  // Two paths with the same hash share one file name. FromStore compares the full path in the
  // header, so a collision costs an unpack but does not yield the other picture.
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : picture_path) {
    // Without the cast, a char above 127 could be sign-extended and flip the upper bits of the
    // hash as well.
    hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  }
  // Both sizeof values count a terminating zero: 10 + 16 + 7 = 33 bytes for a name of 31
  // characters and its terminator.
  char name[sizeof kEntryPrefix + 16 + sizeof kEntrySuffix];
  std::snprintf(name, sizeof name, "%s%016llx%s", kEntryPrefix,
                static_cast<unsigned long long>(hash), kEntrySuffix);
  return name;
}

bool IsEntryName(const char* name) {
  const std::size_t length = std::strlen(name);
  const std::size_t prefix = sizeof kEntryPrefix - 1;
  const std::size_t suffix = sizeof kEntrySuffix - 1;
  // The strict comparison demands something between prefix and suffix. Partial files start with a
  // dot and so fail the prefix test.
  return length > prefix + suffix && std::strncmp(name, kEntryPrefix, prefix) == 0 &&
         std::strcmp(name + length - suffix, kEntrySuffix) == 0;
}

// Whether `status` is of a file of the user's own that nobody else may read or write.
bool OwnAndClosed(const struct stat& status) {
  // The mask covers the group and other bits: mode 0600 passes, 0640 leaves 040 and fails.
  return status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

// The cache directory, opened without following a link; -1 when it is missing (and not to be
// made), or is not a directory of the user's own closed to everyone else.
int OpenCacheDirectory(const std::string& directory, bool make) {
  if (directory.empty()) return -1;
  if (make) {
    // The parent (~/.cache) too, when it is missing, as the user's own.
    const std::string parent = directory.substr(0, directory.find_last_of('/'));
    // Results of both mkdir calls are ignored, since the directories usually exist already; the
    // open and check below decide.
    if (!parent.empty()) mkdir(parent.c_str(), 0700);
    mkdir(directory.c_str(), 0700);
  }
  const int opened = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (opened < 0) return -1;
  struct stat status {};
  // Checked on the descriptor rather than the path, so the directory examined is the one used
  // afterwards.
  if (fstat(opened, &status) != 0 || !OwnAndClosed(status)) {
    close(opened);
    return -1;
  }
  return opened;
}

struct EntryFile {
  std::string name;
  std::uint64_t bytes;
  std::int64_t modified_ns;
};

// The entries of the directory, newest first.
std::vector<EntryFile> EntriesNewestFirst(int directory) {
  std::vector<EntryFile> entries;
  // closedir also closes the descriptor it reads from, so it gets a duplicate and the caller's
  // stays open. The two share a read position: a second listing on the same open would start where
  // this one ended.
  const int listing = dup(directory);
  DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
  if (dir == nullptr) {
    if (listing >= 0) close(listing);
    return entries;
  }
  while (const dirent* item = readdir(dir)) {
    struct stat status {};
    if (!IsEntryName(item->d_name) ||
        fstatat(directory, item->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
      continue;
    }
    entries.push_back({item->d_name, static_cast<std::uint64_t>(status.st_size),
                       std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 +
                           status.st_mtim.tv_nsec});
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(), [](const EntryFile& a, const EntryFile& b) {
    return a.modified_ns > b.modified_ns;
  });
  return entries;
}

// Removes the oldest entries but `kept` until the rest, `kept` included, fit bound_bytes.
void KeepWithinBound(int directory, const std::string& kept, std::uint64_t bound_bytes) {
  std::vector<EntryFile> entries = EntriesNewestFirst(directory);
  // The kept entry is counted first even if another has a newer time; the stable partition leaves
  // the rest newest first.
  std::stable_partition(entries.begin(), entries.end(),
                        [&](const EntryFile& entry) { return entry.name == kept; });
  std::uint64_t total = 0;
  // A removed entry's size stays in the total, so everything older goes too. With a bound of 100
  // and sizes 40 (kept), 50, 30, 10, the totals are 40, 90, 120, 130, and the last two are
  // removed.
  for (const EntryFile& entry : entries) {
    total += entry.bytes;
    if (total > bound_bytes && entry.name != kept) unlinkat(directory, entry.name.c_str(), 0);
  }
}

// CachedUnpack, when it also serves the file's bytes as they are now.
std::unique_ptr<PreparedUnpack> ServingCachedUnpack(const std::string& cache_directory,
                                                    const std::string& picture_path,
                                                    const std::string& machine_path) {
  std::unique_ptr<PreparedUnpack> kept = CachedUnpack(cache_directory, picture_path, machine_path);
  if (!kept) return nullptr;
  std::FILE* picture = OpenMachineStream(machine_path, "rb");
  const bool serves = picture != nullptr && kept->Serves(picture_path.c_str(), picture);
  if (picture != nullptr) std::fclose(picture);
  return serves ? std::move(kept) : nullptr;
}

}  // namespace

std::string PictureCacheDirectory() {
  const char* cache_home = std::getenv("XDG_CACHE_HOME");
  if (cache_home != nullptr && cache_home[0] == '/') {
    return std::string(cache_home) + "/" + kOwnDirectory;
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return "";
  return std::string(home) + "/.cache/" + kOwnDirectory;
}

std::unique_ptr<PreparedUnpack> CachedUnpack(const std::string& cache_directory,
                                             const std::string& picture_path,
                                             const std::string& machine_path) {
  const int directory = OpenCacheDirectory(cache_directory, false);
  if (directory < 0) return nullptr;
  // Non-blocking, so that a FIFO by the entry's name cannot hold the open.
  const int entry = openat(directory, EntryName(picture_path).c_str(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  close(directory);
  if (entry < 0) return nullptr;
  struct stat entry_status {};
  struct stat picture_status {};
  // A second hard link would let the entry be changed under another name, so the link count must
  // be 1.
  if (fstat(entry, &entry_status) != 0 || !S_ISREG(entry_status.st_mode) ||
      !OwnAndClosed(entry_status) || entry_status.st_nlink != 1 ||
      stat(machine_path.c_str(), &picture_status) != 0) {
    close(entry);
    return nullptr;
  }
  // FromStore takes over the descriptor even when it returns null, so it must not be closed here.
  return PreparedUnpack::FromStore(entry, picture_path, IdentityOf(picture_status));
}

std::unique_ptr<PreparedUnpack> CachedOrFreshUnpack(const std::string& cache_directory,
                                                    const std::string& picture_path,
                                                    const std::string& machine_path,
                                                    const std::atomic<bool>* called_off) {
  // called_off reaches only the fresh unpack; the comparison with a cached entry runs to its end.
  // The result is not null but may be unusable.
  if (std::unique_ptr<PreparedUnpack> kept =
          ServingCachedUnpack(cache_directory, picture_path, machine_path)) {
    return kept;
  }
  return std::make_unique<PreparedUnpack>(picture_path, machine_path, called_off);
}

bool KeepInPictureCache(const std::string& cache_directory, const std::string& picture_path,
                        const PreparedUnpack& unpack, std::uint64_t bound_bytes) {
  if (!unpack.Usable() || unpack.StoreBytes() > bound_bytes) return false;
  const int directory = OpenCacheDirectory(cache_directory, true);
  if (directory < 0) return false;
  const std::string name = EntryName(picture_path);
  // Written whole under a name of its own first, so that no reader ever meets half an entry.
  static std::atomic<unsigned> writes{0};
  // The process id keeps processes apart, the counter threads within one.
  const std::string partial = "." + name + "." + std::to_string(getpid()) + "." +
                              std::to_string(writes.fetch_add(1));
  const int file = openat(directory, partial.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool kept = file >= 0 && unpack.CopyStoreTo(file);
  // close comes before `&& kept` so that it runs after a failed copy too; its own failure also
  // rejects the file.
  if (file >= 0) kept = close(file) == 0 && kept;
  // The rename replaces an earlier entry in one step, and a reader that has the old one open keeps
  // its contents.
  kept = kept && renameat(directory, partial.c_str(), directory, name.c_str()) == 0;
  if (!kept) {
    unlinkat(directory, partial.c_str(), 0);
  } else {
    KeepWithinBound(directory, name, bound_bytes);
  }
  close(directory);
  return kept;
}

void RefreshPictureCache(const std::string& cache_directory, const std::string& picture_path,
                         const std::string& machine_path) {
  // The entry found is dropped again; only its existence matters here.
  if (ServingCachedUnpack(cache_directory, picture_path, machine_path)) return;
  const PreparedUnpack fresh(picture_path, machine_path);
  // An unusable unpack is turned away by KeepInPictureCache, and a failure to keep one is ignored:
  // the picture then simply has to be unpacked when needed.
  KeepInPictureCache(cache_directory, picture_path, fresh);
}
