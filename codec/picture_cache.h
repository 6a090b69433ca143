// The picture cache: prepared unpacks (prepared_unpack.h) kept between runs, so that the saver's
// first picture is ready at its start without an unpack. It lives in the user's cache
// directory ($XDG_CACHE_HOME/kovashow when that is an absolute path, else ~/.cache/kovashow),
// which is made readable by its owner only; an entry is one store file named after a hash of
// its picture's path, so a picture has at most one entry. Files there are opened without
// following links, and a directory or entry that is not the user's own and closed to everyone
// else is never used. The entries together stay within a bound: the oldest go first.
//
// An entry stands in for an unpack only under the rules of every prepared unpack: the same
// path, the same file identity, and, compared in full at the tick, the very bytes decoded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "codec/prepared_unpack.h"

// The size all entries together keep within: a few first pictures of 4K screens.
inline constexpr std::uint64_t kPictureCacheBoundBytes = std::uint64_t{192} << 20;

// The cache directory as the environment names it; empty when it names none (no home).
// Reads the environment, so it belongs to the module's thread.
std::string PictureCacheDirectory();

// The cache's entry for picture_path (the system's path form) when it is usable for the
// picture file at machine_path as that file is now (same identity); null otherwise (no entry,
// no such directory, or a file there that is not to be trusted). Touches no module-level state.
std::unique_ptr<PreparedUnpack> CachedUnpack(const std::string& cache_directory,
                                             const std::string& picture_path,
                                             const std::string& machine_path);

// The entry for picture_path when the cache holds one usable now that the file, read in full,
// holds the very bytes it was made from; else a fresh unpack (PreparedUnpack's constructor,
// called off by *called_off).
std::unique_ptr<PreparedUnpack> CachedOrFreshUnpack(const std::string& cache_directory,
                                                    const std::string& picture_path,
                                                    const std::string& machine_path,
                                                    const std::atomic<bool>* called_off);

// Keeps a usable unpack as the entry of its picture, replacing any earlier one (the directory
// made when missing), then removes the oldest other entries until all fit bound_bytes. An
// unpack larger than the bound alone is not kept. False when nothing was kept.
bool KeepInPictureCache(const std::string& cache_directory, const std::string& picture_path,
                        const PreparedUnpack& unpack,
                        std::uint64_t bound_bytes = kPictureCacheBoundBytes);

// Makes sure the cache holds the unpack of the picture file at picture_path as it is now:
// unpacks and keeps it unless a usable entry is there already.
void RefreshPictureCache(const std::string& cache_directory, const std::string& picture_path,
                         const std::string& machine_path);
