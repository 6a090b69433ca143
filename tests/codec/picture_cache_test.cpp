// The picture cache keeps unpacks between runs; an entry stands in for an unpack only while the
// picture file is the one it was made from with the very bytes decoded, and only when nobody
// but the user could have put it there. Used or not, the unpack's outcome is the same.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

#include "codec/picture_cache.h"
#include "codec/prepared_unpack.h"
#include "tests/codec/codec_test_support.h"
#include "tests/codec/unpack_outcome.h"

namespace {

using namespace codec_test;
namespace fs = std::filesystem;

// A directory of the test's own with a picture file and a cache below it.
struct CacheWorld {
  TempDir dir;
  std::string cache = dir.Path("cache/kovashow");
  std::string picture = dir.Path("harbour.cbm");

  bool Keep(const std::string& path, std::uint64_t bound = kPictureCacheBoundBytes) const {
    const PreparedUnpack fresh(path, path);
    return KeepInPictureCache(cache, path, fresh, bound);
  }
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(cache)) {
      names.insert(item.path().filename().string());
    }
    return names;
  }
  // The one entry there is.
  std::string Entry() const { return cache + "/" + *Entries().begin(); }
};

// Rewrites the file with `bytes` in place and gives it back its modification time.
void RewriteKeepingTime(const std::string& path, const Bytes& bytes) {
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  WriteFile(path, bytes);
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(codec_picture_cache, AnEntryStandsInOnlyForTheFileItWasMadeFromAndOnlyWhenTheUsersOwn) {
  const auto [packed, damaged, same_size_other] = VariantsOf(BmpLikeBytes(60000));
  const bool root = geteuid() == 0;
  struct Case {
    const char* what;
    const Bytes* kept_from;
    std::function<void(const CacheWorld&)> change;  // made after the entry was kept
    bool used;
  };
  const Case cases[] = {
      {"unchanged", &packed, [](const CacheWorld&) {}, true},
      {"damaged and unchanged", &damaged, [](const CacheWorld&) {}, true},
      {"other bytes, same size and modification time", &packed,
       [&](const CacheWorld& w) { RewriteKeepingTime(w.picture, same_size_other); }, false},
      {"grown", &packed,
       [&](const CacheWorld& w) {
         Bytes longer = packed;
         longer.push_back(0);
         WriteFile(w.picture, longer);
       },
       false},
      {"replaced by a copy of the same bytes", &packed,
       [&](const CacheWorld& w) {
         fs::remove(w.picture);
         WriteFile(w.picture, packed);
       },
       false},
      {"removed", &packed, [](const CacheWorld& w) { fs::remove(w.picture); }, false},
      {"the entry a link to a copy of itself", &packed,
       [](const CacheWorld& w) {
         const std::string entry = w.Entry();
         fs::rename(entry, w.dir.Path("copy"));
         fs::create_symlink(w.dir.Path("copy"), entry);
       },
       false},
      {"the entry readable by others", &packed,
       [](const CacheWorld& w) { chmod(w.Entry().c_str(), 0644); }, false},
      {"the cache directory open to others", &packed,
       [](const CacheWorld& w) { chmod(w.cache.c_str(), 0755); }, false},
      {"the entry cut short", &packed,
       [](const CacheWorld& w) { fs::resize_file(w.Entry(), fs::file_size(w.Entry()) - 1); },
       false},
      {"the entry of another layout", &packed,
       [](const CacheWorld& w) {
         Bytes entry = ReadFile(w.Entry());
         entry[0] ^= 1;
         WriteFile(w.Entry(), entry);
       },
       false},
      {"the entry another user's", &packed,
       [&](const CacheWorld& w) {
         if (root) {
           ASSERT_EQ(chown(w.Entry().c_str(), 4242, 4242), 0);
         }
       },
       !root},  // only root can give a file away; else it stays the user's own and is used
  };
  for (const Case& c : cases) {
    const CacheWorld world;
    WriteFile(world.picture, *c.kept_from);
    ASSERT_TRUE(world.Keep(world.picture)) << c.what;
    EXPECT_EQ(fs::status(world.cache).permissions() & fs::perms::all, fs::perms::owner_all)
        << c.what;
    c.change(world);

    const std::unique_ptr<PreparedUnpack> cached =
        CachedUnpack(world.cache, world.picture, world.picture);
    EXPECT_EQ(cached != nullptr && ServesFile(*cached, world.picture), c.used) << c.what;
    ExpectSameOutcome(UnpackWith(world.picture, world.dir.Path("with.tmp"), cached.get()),
                      UnpackWith(world.picture, world.dir.Path("without.tmp"), nullptr), c.what);
  }
}

TEST(codec_picture_cache, KeepsItsEntriesWithinTheBoundTheOldestGoingFirst) {
  const CacheWorld world;
  const std::string names[] = {world.dir.Path("a.cbm"), world.dir.Path("b.cbm"),
                               world.dir.Path("c.cbm")};
  std::uint64_t entry_bytes = 0;
  std::set<std::string> seen;
  std::string entry_of[3];
  for (int i = 0; i < 3; ++i) {
    WriteFile(names[i], PackBytes(BmpLikeBytes(20000)));
    const PreparedUnpack fresh(names[i], names[i]);
    entry_bytes = fresh.StoreBytes();
    // Room for two entries.
    ASSERT_TRUE(KeepInPictureCache(world.cache, names[i], fresh, 2 * entry_bytes + 1));
    for (const std::string& name : world.Entries()) {
      if (seen.insert(name).second) entry_of[i] = name;
    }
    // Written a second apart, as by runs of the saver.
    const timespec times[2] = {{1000 + i, 0}, {1000 + i, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (world.cache + "/" + entry_of[i]).c_str(), times, 0), 0);
  }
  EXPECT_EQ(world.Entries(), (std::set<std::string>{entry_of[1], entry_of[2]}));

  // One larger than the whole bound is not kept, and leaves the others be.
  WriteFile(names[0], PackBytes(BmpLikeBytes(200000)));
  const PreparedUnpack large(names[0], names[0]);
  EXPECT_FALSE(KeepInPictureCache(world.cache, names[0], large, 2 * entry_bytes + 1));
  EXPECT_EQ(world.Entries(), (std::set<std::string>{entry_of[1], entry_of[2]}));
}

TEST(codec_picture_cache, ARefreshRewritesTheEntryOnlyWhenThePictureChanged) {
  const CacheWorld world;
  WriteFile(world.picture, PackBytes(BmpLikeBytes(30000)));
  RefreshPictureCache(world.cache, world.picture, world.picture);
  const auto inode = [&] {
    struct stat status {};
    stat(world.Entry().c_str(), &status);
    return status.st_ino;
  };
  const ino_t first = inode();
  RefreshPictureCache(world.cache, world.picture, world.picture);
  EXPECT_EQ(inode(), first) << "an entry that still serves is left as it is";

  RewriteKeepingTime(world.picture, PackBytes(TextLikeBytes(30000)));
  RefreshPictureCache(world.cache, world.picture, world.picture);
  EXPECT_NE(inode(), first);
  const std::unique_ptr<PreparedUnpack> cached =
      CachedUnpack(world.cache, world.picture, world.picture);
  ASSERT_NE(cached, nullptr);
  EXPECT_TRUE(ServesFile(*cached, world.picture));
  EXPECT_EQ(world.Entries().size(), 1u);
}

}  // namespace
