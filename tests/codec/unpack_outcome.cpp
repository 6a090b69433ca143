/*
 * Runs an unpack from a fixed starting state and gathers its result, the codec's globals and the
 * output file into one value, so runs with and without a prepared unpack can be compared.
 */
#include "tests/codec/unpack_outcome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "codec/picture_file.h"
#include "codec/prepared_unpack.h"

namespace codec_test {

UnpackOutcome UnpackWith(const std::string& picture, const std::string& output,
                         const PreparedUnpack* prepared) {
  // A file left by an earlier call would otherwise pass for this call's output.
  std::filesystem::remove(output);
  CodecStatus = CodecStatusNoOutput;
  UnpackOutcome outcome{};
  outcome.result = UnpackPictureFile(picture.c_str(), output.c_str(), prepared);
  outcome.status = CodecStatus;
  outcome.bytes_read = BytesRead;
  outcome.bytes_written = BytesWritten;
  if (std::filesystem::exists(output)) outcome.output = ReadFile(output);
  outcome.model = HuffmanModel;
  // The status is global and success does not clear it, so the seeded failure would leak into
  // later checks.
  CodecStatus = CodecStatusNone;
  return outcome;
}

void ExpectSameOutcome(const UnpackOutcome& with, const UnpackOutcome& without, const char* what) {
  EXPECT_EQ(with.result, without.result) << what;
  EXPECT_EQ(with.status, without.status) << what;
  EXPECT_EQ(with.bytes_read, without.bytes_read) << what;
  EXPECT_EQ(with.bytes_written, without.bytes_written) << what;
  EXPECT_EQ(with.output, without.output) << what;
  // Compares raw bytes, so any padding or pointer value in the tree counts too.
  EXPECT_EQ(std::memcmp(&with.model, &without.model, sizeof(HuffmanTree)), 0) << what;
}

PictureVariants VariantsOf(const Bytes& original) {
  PictureVariants variants{PackBytes(original), {}, {}};
  variants.damaged = variants.packed;
  variants.damaged.resize(variants.packed.size() / 2);
  variants.same_size_other = variants.packed;
  // The flip always changes the byte: for the picture BA 80, index 2 / 3 = 0 turns BA into AA.
  variants.same_size_other[variants.packed.size() / 3] ^= 0x10;
  return variants;
}

bool ServesFile(const PreparedUnpack& prepared, const std::string& picture) {
  std::FILE* input = std::fopen(picture.c_str(), "rb");
  if (input == nullptr) return false;
  const bool serves = prepared.Serves(picture.c_str(), input);
  std::fclose(input);
  return serves;
}

}  // namespace codec_test
