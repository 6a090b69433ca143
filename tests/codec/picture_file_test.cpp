// The file operations: their results, CodecStatus, and what they leave on disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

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
      {"pack OlderDistance", PackPictureFile, "in.txt", 2},
      {"pack window", PackPictureFile, "in.txt", 3},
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

// The picture folder may be shared: whatever another user put in place of the output, the unpack
// writes only into a regular file of its own, never through a link, and never waits on a FIFO.
TEST_F(codec_picture_file, UnpackWritesOnlyIntoARegularFile) {
  alarm(20);  // an open that blocks on the FIFO ends the test instead of hanging it
  WriteFile(dir.Path("in.cbm"), FromHex("6B 46 C2 EC 08 20"));  // abcabc
  WriteFile(dir.Path("victim"), FromText("the user's own file"));
  struct Case {
    const char* what;
    std::function<void(const std::string&)> plant;
    WORD result;
  };
  const Case cases[] = {
      {"missing: created", [](const std::string&) {}, 0},
      {"regular file: replaced, longer than the output",
       [](const std::string& path) { WriteFile(path, FromText("older and longer")); }, 0},
      {"link to another file",
       [&](const std::string& path) { std::filesystem::create_symlink(dir.Path("victim"), path); }, 4},
      {"dangling link", [&](const std::string& path) { std::filesystem::create_symlink(dir.Path("new"), path); }, 4},
      {"FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, 4},
      {"directory", [](const std::string& path) { std::filesystem::create_directory(path); }, 4},
  };
  for (const Case& c : cases) {
    const std::string output = dir.Path("curpic$.tmp");
    std::filesystem::remove_all(output);
    c.plant(output);
    CodecStatus = CodecStatusNone;
    EXPECT_EQ(UnpackPictureFile(dir.Path("in.cbm").c_str(), output.c_str()), c.result) << c.what;
    if (c.result == 0) {
      EXPECT_EQ(ReadFile(output), FromText("abcabc")) << c.what;
    }
  }
  EXPECT_EQ(ReadFile(dir.Path("victim")), FromText("the user's own file"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("new")));
  // A FIFO named like a picture file is no picture file to read either.
  ASSERT_EQ(mkfifo(dir.Path("fifo.cbm").c_str(), 0600), 0);
  EXPECT_EQ(UnpackPictureFile(dir.Path("fifo.cbm").c_str(), dir.Path("out").c_str()), 3);
  alarm(0);
}

// A small picture file can stand for far more bytes than any picture that loads: the unpack
// stops at its limit, as for a damaged file, with the bytes of the symbols before it written (a
// match that would pass the limit is not begun).
TEST_F(codec_picture_file, UnpackStopsAtItsLimit) {
  const Bytes input = TextLikeBytes(5000);  // literals and matches
  const Bytes picture = PackBytes(input);
  struct Case {
    DWORD limit;
    WORD status;
  };
  const Case cases[] = {
      {6000, CodecStatusNone}, {5000, CodecStatusNone}, {4999, CodecStatusInputEnded},
      {2500, CodecStatusInputEnded}, {1, CodecStatusInputEnded}, {0, CodecStatusInputEnded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    CodecStatus = CodecStatusNone;
    std::FILE* in = fmemopen(const_cast<std::uint8_t*>(picture.data()), picture.size(), "rb");
    char* written = nullptr;
    std::size_t length = 0;
    std::FILE* out = open_memstream(&written, &length);
    UnpackStreamUpTo(SharedCodec, in, out, c.limit);
    std::fclose(out);
    std::fclose(in);
    EXPECT_EQ(CodecStatus, c.status);
    const std::size_t expected = std::min<std::size_t>(c.limit, input.size());
    EXPECT_LE(length, expected);
    EXPECT_GT(length + picture_format::MaxMatchLength, expected) << "stopped before the symbol that passes it";
    EXPECT_TRUE(std::equal(written, written + length, input.begin()));
    std::free(written);
  }
  EXPECT_EQ(MaxPictureFileBytes, 14u + MaxGlobalBlockBytes) << "the largest bitmap file that loads";
}

TEST_F(codec_picture_file, StatusIsNotClearedBySuccess) {
  CodecStatus = CodecStatusNoMemory;
  EXPECT_EQ(UnpackBytes(FromHex("6B 2E A0")), FromText("a"));
  EXPECT_EQ(CodecStatus, CodecStatusNoMemory);
}

}  // namespace
