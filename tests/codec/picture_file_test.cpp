// The file operations: their results, CodecStatus, and what they leave on disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "codec/codec_memory.h"
#include "codec/codec_state.h"
#include "codec/picture_file.h"
#include "tests/codec/codec_test_support.h"

namespace {

using namespace codec_test;

// Fails the n-th allocation (1-based) after Arm; the others come from std::malloc.
int allocations_until_failure = 0;
void* FailingAllocator(std::size_t size) {
  return --allocations_until_failure == 0 ? nullptr : std::malloc(size);
}

class codec_picture_file : public ::testing::Test {
 protected:
  void SetUp() override { CodecStatus = CodecStatusNone; }
  void TearDown() override {
    SetCodecAllocator(nullptr);
    CodecStatus = CodecStatusNone;
  }
  TempDir dir;
};

using Operation = WORD (*)(LPCSTR, LPCSTR);

TEST_F(codec_picture_file, OpenFailuresLeaveTheOtherFileAlone) {
  struct Case {
    const char* what;
    Operation operation;
  };
  const Case cases[] = {{"unpack", UnpackPictureFile}, {"pack", PackPictureFile}};
  const Bytes earlier = FromText("earlier content");
  for (const Case& c : cases) {
    WriteFile(dir.Path("out"), earlier);
    CodecStatus = CodecStatusNone;
    EXPECT_EQ(c.operation(dir.Path("missing").c_str(), dir.Path("out").c_str()), 3) << c.what;
    EXPECT_EQ(CodecStatus, CodecStatusNoInput) << c.what;
    EXPECT_EQ(ReadFile(dir.Path("out")), earlier) << c.what;

    WriteFile(dir.Path("in"), FromHex("BA 80"));
    CodecStatus = CodecStatusNone;
    EXPECT_EQ(c.operation(dir.Path("in").c_str(), dir.Path("no-such-dir/out").c_str()), 4) << c.what;
    EXPECT_EQ(CodecStatus, CodecStatusNoOutput) << c.what;
  }
}

TEST_F(codec_picture_file, PackThenUnpackThroughFiles) {
  const Bytes input = BmpLikeBytes(70000);
  WriteFile(dir.Path("in.bmp"), input);
  WriteFile(dir.Path("out.bmp"), FromText("to be replaced by something longer than before"));
  EXPECT_EQ(PackPictureFile(dir.Path("in.bmp").c_str(), dir.Path("in.cbm").c_str()), 0);
  EXPECT_EQ(UnpackPictureFile(dir.Path("in.cbm").c_str(), dir.Path("out.bmp").c_str()), 0);
  EXPECT_EQ(ReadFile(dir.Path("out.bmp")), input);
  EXPECT_EQ(CodecStatus, CodecStatusNone);
}

TEST_F(codec_picture_file, TruncatedPictureKeepsResultZeroAndReportsStatus1) {
  WriteFile(dir.Path("cut.cbm"), FromHex("6B 46 C2 EC"));  // abcabc, cut inside the match
  EXPECT_EQ(UnpackPictureFile(dir.Path("cut.cbm").c_str(), dir.Path("out").c_str()), 0);
  EXPECT_EQ(CodecStatus, CodecStatusInputEnded);
  EXPECT_EQ(ReadFile(dir.Path("out")), FromText("abc"));  // the match lost its extra bits
}

TEST_F(codec_picture_file, NoMemoryLeavesAnEmptyOutputAndResultZero) {
  WriteFile(dir.Path("in.cbm"), FromHex("6B 2E A0"));
  WriteFile(dir.Path("in.txt"), FromText("abcabcabc"));
  struct Case {
    const char* what;
    Operation operation;
    const char* input;
    int failing_allocation;
  };
  const Case cases[] = {
      {"unpack window", UnpackPictureFile, "in.cbm", 1},
      {"pack HashHead", PackPictureFile, "in.txt", 1},
      {"pack HashTail", PackPictureFile, "in.txt", 2},
      {"pack OlderLink", PackPictureFile, "in.txt", 3},
      {"pack NewerLink", PackPictureFile, "in.txt", 4},
      {"pack window", PackPictureFile, "in.txt", 5},
  };
  for (const Case& c : cases) {
    WriteFile(dir.Path("out"), FromText("old"));
    CodecStatus = CodecStatusNone;
    allocations_until_failure = c.failing_allocation;
    SetCodecAllocator(FailingAllocator);
    EXPECT_EQ(c.operation(dir.Path(c.input).c_str(), dir.Path("out").c_str()), 0) << c.what;
    SetCodecAllocator(nullptr);
    EXPECT_EQ(CodecStatus, CodecStatusNoMemory) << c.what;
    EXPECT_TRUE(std::filesystem::exists(dir.Path("out"))) << c.what;
    EXPECT_EQ(std::filesystem::file_size(dir.Path("out")), 0u) << c.what;
  }
}

TEST_F(codec_picture_file, StatusIsNotClearedBySuccess) {
  CodecStatus = CodecStatusNoMemory;
  EXPECT_EQ(UnpackBytes(FromHex("6B 2E A0")), FromText("a"));
  EXPECT_EQ(CodecStatus, CodecStatusNoMemory);
}

}  // namespace
