// cbmtool as a process: its exit codes, its messages, and what it leaves on disk.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/codec/codec_test_support.h"

namespace {

using namespace codec_test;

struct Outcome {
  int exit_code;
  std::string error_text;
};

Outcome RunTool(const TempDir& dir, const std::string& arguments) {
  const std::string command = "cd '" + dir.Path("") + "' && '" CBMTOOL_PATH "' " + arguments +
                              " 2>'" + dir.Path("stderr") + "'";
  const int status = std::system(command.c_str());
  const Bytes text = ReadFile(dir.Path("stderr"));
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(text.begin(), text.end())};
}

TEST(codec_cbmtool, PacksAndUnpacksFilesAndStandardStreams) {
  TempDir dir;
  const Bytes input = TextLikeBytes(50000);
  WriteFile(dir.Path("in.txt"), input);
  EXPECT_EQ(RunTool(dir, "pack in.txt in.cbm").exit_code, 0);
  EXPECT_EQ(ReadFile(dir.Path("in.cbm")), PackBytes(input));
  EXPECT_EQ(RunTool(dir, "unpack in.cbm out.txt").exit_code, 0);
  EXPECT_EQ(ReadFile(dir.Path("out.txt")), input);
  EXPECT_EQ(RunTool(dir, "pack - - < in.txt | '" CBMTOOL_PATH "' unpack - piped.txt").exit_code, 0);
  EXPECT_EQ(ReadFile(dir.Path("piped.txt")), input);
  EXPECT_EQ(RunTool(dir, "--help > help.txt").exit_code, 0);
  EXPECT_NE(ReadFile(dir.Path("help.txt")).size(), 0u);
}

TEST(codec_cbmtool, PacksAndUnpacksSeveralFilesInParallelEachAsAlone) {
  TempDir dir;
  const Bytes inputs[] = {TextLikeBytes(40000), BmpLikeBytes(60000), RepetitiveBytes(30000)};
  const char* names[] = {"a.txt", "b.bmp", "c.dat"};
  for (int i = 0; i < 3; ++i) WriteFile(dir.Path(names[i]), inputs[i]);
  std::filesystem::create_directories(dir.Path("packed"));
  std::filesystem::create_directories(dir.Path("unpacked"));
  EXPECT_EQ(RunTool(dir, "pack -j 2 a.txt b.bmp c.dat -d packed").exit_code, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ReadFile(dir.Path("packed/" + std::string(names[i]) + ".cbm")), PackBytes(inputs[i]))
        << names[i];
  }
  EXPECT_EQ(RunTool(dir, "unpack -j 3 packed/a.txt.cbm packed/b.bmp.cbm packed/c.dat.cbm "
                         "-d unpacked").exit_code,
            0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ReadFile(dir.Path("unpacked/" + std::string(names[i]))), inputs[i]) << names[i];
  }

  // A missing input fails with its own exit code and message; the others are still done.
  std::filesystem::remove_all(dir.Path("packed"));
  std::filesystem::create_directories(dir.Path("packed"));
  const Outcome partly = RunTool(dir, "pack -j 2 a.txt missing.txt c.dat -d packed");
  EXPECT_EQ(partly.exit_code, 2);
  EXPECT_NE(partly.error_text.find("missing.txt"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir.Path("packed/a.txt.cbm")));
  EXPECT_TRUE(std::filesystem::exists(dir.Path("packed/c.dat.cbm")));
  EXPECT_EQ(RunTool(dir, "pack -j 0 a.txt -d packed").exit_code, 1);
  EXPECT_EQ(RunTool(dir, "pack -j 2 a.txt").exit_code, 1);
}

TEST(codec_cbmtool, ReplacesTheFileBehindALinkAndKeepsItsMode) {
  TempDir dir;
  WriteFile(dir.Path("in.cbm"), FromHex("6B 46 C2 EC 08 20"));
  WriteFile(dir.Path("target"), FromText("old"));
  std::filesystem::permissions(dir.Path("target"), std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write);
  std::filesystem::create_symlink("target", dir.Path("link"));
  EXPECT_EQ(RunTool(dir, "unpack in.cbm link").exit_code, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link")));
  EXPECT_EQ(ReadFile(dir.Path("target")), FromText("abcabc"));
  EXPECT_EQ(std::filesystem::status(dir.Path("target")).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(codec_cbmtool, FailuresNameTheFileAndTheReason) {
  TempDir dir;
  WriteFile(dir.Path("good.cbm"), FromHex("6B 46 C2 EC 08 20"));
  WriteFile(dir.Path("cut.cbm"), FromHex("6B 46 C2"));
  WriteFile(dir.Path("kept.txt"), FromText("kept"));
  struct Case {
    const char* arguments;
    int exit_code;
    const char* message;
  };
  const Case cases[] = {
      {"", 1, "usage: cbmtool"},
      {"squeeze good.cbm x", 1, "usage: cbmtool"},
      {"unpack missing.cbm x", 2, "cbmtool: missing.cbm: cannot open: No such file or directory\n"},
      {"pack good.cbm no-dir/x", 3, "cbmtool: no-dir/x: cannot create: No such file or directory\n"},
      {"unpack good.cbm /dev/full", 3, "cbmtool: /dev/full: cannot write: No space left on device\n"},
      {"unpack cut.cbm kept.txt", 4, "cbmtool: cut.cbm: picture file truncated\n"},
      {"unpack - kept.txt < cut.cbm", 4, "cbmtool: standard input: picture file truncated\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = RunTool(dir, c.arguments);
    EXPECT_EQ(outcome.exit_code, c.exit_code) << c.arguments;
    EXPECT_EQ(outcome.error_text.rfind(c.message, 0), 0u) << c.arguments << ": " << outcome.error_text;
  }
  // A failed unpack leaves the earlier file, and no temporary file, behind.
  EXPECT_EQ(ReadFile(dir.Path("kept.txt")), FromText("kept"));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path(""))) ++files;
  EXPECT_EQ(files, 4u);  // good.cbm, cut.cbm, kept.txt, stderr
}

}  // namespace
