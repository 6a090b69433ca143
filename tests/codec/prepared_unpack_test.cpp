// An unpack prepared ahead of time stands in for the unpack of UnpackPictureFile only while the
// picture file holds the bytes it decoded; taken or not, the output file, the result and the
// codec state come out the same.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "codec/codec_state.h"
#include "codec/picture_file.h"
#include "codec/prepared_unpack.h"
#include "platform/kernel/path_mapping.h"
#include "tests/codec/codec_test_support.h"

namespace {

using namespace codec_test;
namespace fs = std::filesystem;

// What an UnpackPictureFile call leaves behind.
struct Outcome {
  WORD result;
  WORD status;
  DWORD bytes_read;
  DWORD bytes_written;
  std::optional<Bytes> output;  // none when the output file does not exist
  HuffmanTree model;
};

Outcome Unpack(const std::string& picture, const std::string& output,
               const PreparedUnpack* prepared) {
  fs::remove(output);
  // An earlier failure: the codec never clears it, and an unpack without one leaves it.
  CodecStatus = CodecStatusNoOutput;
  Outcome outcome{};
  outcome.result = UnpackPictureFile(picture.c_str(), output.c_str(), prepared);
  outcome.status = CodecStatus;
  outcome.bytes_read = BytesRead;
  outcome.bytes_written = BytesWritten;
  if (fs::exists(output)) outcome.output = ReadFile(output);
  outcome.model = HuffmanModel;
  return outcome;
}

bool Serves(const PreparedUnpack& prepared, const std::string& picture) {
  std::FILE* input = std::fopen(picture.c_str(), "rb");
  if (input == nullptr) return false;
  const bool serves = prepared.Serves(picture.c_str(), input);
  std::fclose(input);
  return serves;
}

TEST(codec_prepared_unpack, StandsInOnlyForTheBytesItDecoded) {
  TempDir dir;
  const std::string picture = dir.Path("harbour.cbm");
  const Bytes original = BmpLikeBytes(60000);
  const Bytes packed = PackBytes(original);
  Bytes damaged = packed;
  damaged.resize(packed.size() / 2);  // ends before the end symbol
  Bytes same_size_other = packed;
  same_size_other[packed.size() / 3] ^= 0x10;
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
    EXPECT_EQ(Serves(prepared, asked) && asked == picture, c.serves) << c.what;

    const Outcome with = Unpack(asked, dir.Path("with.tmp"), &prepared);
    const Outcome without = Unpack(asked, dir.Path("without.tmp"), nullptr);
    EXPECT_EQ(with.result, without.result) << c.what;
    EXPECT_EQ(with.status, without.status) << c.what;
    EXPECT_EQ(with.bytes_read, without.bytes_read) << c.what;
    EXPECT_EQ(with.bytes_written, without.bytes_written) << c.what;
    EXPECT_EQ(with.output, without.output) << c.what;
    EXPECT_EQ(std::memcmp(&with.model, &without.model, sizeof(HuffmanTree)), 0) << c.what;
  }
  CodecStatus = CodecStatusNone;
}

TEST(codec_prepared_unpack, TheUnchangedFileGivesItsOwnBytesAndStatusUnlessCalledOff) {
  TempDir dir;
  const std::string picture = dir.Path("harbour.cbm");
  const Bytes original = BmpLikeBytes(30000);
  Bytes packed = PackBytes(original);
  WriteFile(picture, packed);
  const PreparedUnpack whole(picture, MapSystemPath(picture.c_str()));
  const Outcome served = Unpack(picture, dir.Path("out.tmp"), &whole);
  EXPECT_EQ(served.result, 0);
  EXPECT_EQ(served.status, CodecStatusNoOutput);  // no failure of its own: left as it was
  EXPECT_EQ(served.output, original);

  // Called off: it stands in for nothing.
  const std::atomic<bool> called_off{true};
  const PreparedUnpack abandoned(picture, MapSystemPath(picture.c_str()), &called_off);
  EXPECT_FALSE(Serves(abandoned, picture));

  packed.resize(packed.size() / 2);
  WriteFile(picture, packed);
  const PreparedUnpack cut(picture, MapSystemPath(picture.c_str()));
  const Outcome truncated = Unpack(picture, dir.Path("out.tmp"), &cut);
  EXPECT_EQ(truncated.status, CodecStatusInputEnded);
  ASSERT_TRUE(truncated.output.has_value());
  EXPECT_LT(truncated.output->size(), original.size());
  EXPECT_TRUE(std::equal(truncated.output->begin(), truncated.output->end(), original.begin()));
  CodecStatus = CodecStatusNone;
}

}  // namespace
