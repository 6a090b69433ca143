// An unpack prepared ahead of time stands in for the unpack of UnpackPictureFile only while the
// picture file holds the bytes it decoded; taken or not, the output file, the result and the
// codec state come out the same.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>

#include "codec/codec_state.h"
#include "codec/prepared_unpack.h"
#include "platform/kernel/path_mapping.h"
#include "tests/codec/codec_test_support.h"
#include "tests/codec/unpack_outcome.h"

namespace {

using namespace codec_test;
namespace fs = std::filesystem;

TEST(codec_prepared_unpack, StandsInOnlyForTheBytesItDecoded) {
  TempDir dir;
  const std::string picture = dir.Path("harbour.cbm");
  const auto [packed, damaged, same_size_other] = VariantsOf(BmpLikeBytes(60000));
  struct Case {
    const char* what;
    const Bytes* prepared_from;
    std::function<void()> change;   // made after the preparation
    std::string asked_path;         // empty: the prepared picture's own path
    bool serves;
  };
  const Case cases[] = {
      {"unchanged", &packed, [] {}, "", true},
      {"damaged and unchanged", &damaged, [] {}, "", true},
      {"rewritten with other bytes of the same size", &packed,
       [&] { WriteFile(picture, same_size_other); }, "", false},
      {"replaced by the damaged file", &packed, [&] { WriteFile(picture, damaged); }, "", false},
      {"grown", &packed,
       [&] {
         Bytes longer = packed;
         longer.push_back(0);
         WriteFile(picture, longer);
       },
       "", false},
      {"removed", &packed, [&] { fs::remove(picture); }, "", false},
      {"asked for under another path (another directory)", &packed,
       [&] { WriteFile(dir.Path("other.cbm"), packed); }, dir.Path("other.cbm"), false},
  };
  for (const Case& c : cases) {
    WriteFile(picture, *c.prepared_from);
    const PreparedUnpack prepared(picture, MapSystemPath(picture.c_str()));
    c.change();
    const std::string asked = c.asked_path.empty() ? picture : c.asked_path;
    EXPECT_EQ(ServesFile(prepared, asked) && asked == picture, c.serves) << c.what;
    ExpectSameOutcome(UnpackWith(asked, dir.Path("with.tmp"), &prepared),
                      UnpackWith(asked, dir.Path("without.tmp"), nullptr), c.what);
  }
}

TEST(codec_prepared_unpack, TheUnchangedFileGivesItsOwnBytesAndStatusUnlessCalledOff) {
  TempDir dir;
  const std::string picture = dir.Path("harbour.cbm");
  const Bytes original = BmpLikeBytes(30000);
  Bytes packed = PackBytes(original);
  WriteFile(picture, packed);
  const PreparedUnpack whole(picture, MapSystemPath(picture.c_str()));
  const UnpackOutcome served = UnpackWith(picture, dir.Path("out.tmp"), &whole);
  EXPECT_EQ(served.result, 0);
  EXPECT_EQ(served.status, CodecStatusNoOutput);  // no failure of its own: left as it was
  EXPECT_EQ(served.output, original);

  // Called off: it stands in for nothing.
  const std::atomic<bool> called_off{true};
  const PreparedUnpack abandoned(picture, MapSystemPath(picture.c_str()), &called_off);
  EXPECT_FALSE(ServesFile(abandoned, picture));

  packed.resize(packed.size() / 2);
  WriteFile(picture, packed);
  const PreparedUnpack cut(picture, MapSystemPath(picture.c_str()));
  const UnpackOutcome truncated = UnpackWith(picture, dir.Path("out.tmp"), &cut);
  EXPECT_EQ(truncated.status, CodecStatusInputEnded);
  ASSERT_TRUE(truncated.output.has_value());
  EXPECT_LT(truncated.output->size(), original.size());
  EXPECT_TRUE(std::equal(truncated.output->begin(), truncated.output->end(), original.begin()));
}

}  // namespace
