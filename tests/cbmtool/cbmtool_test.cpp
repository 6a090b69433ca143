// cbmtool as a process: its exit codes, its messages, and what it leaves on disk.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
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

// Runs a shell script in `dir`, its standard error kept.
Outcome RunShell(const TempDir& dir, const std::string& script) {
  const std::string command =
      "cd '" + dir.Path("") + "' && { " + script + "; } 2>'" + dir.Path("stderr") + "'";
  const int status = std::system(command.c_str());
  const Bytes text = ReadFile(dir.Path("stderr"));
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(text.begin(), text.end())};
}

// A run of the tool: its arguments, the exit code and the start of what it says.
struct ToolCase {
  const char* arguments;
  int exit_code;
  const char* message;
};

Outcome RunTool(const TempDir& dir, const std::string& arguments) {
  return RunShell(dir, "'" CBMTOOL_PATH "' " + arguments);
}

TEST(cbmtool_commands, PacksAndUnpacksFilesAndStandardStreams) {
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
  EXPECT_EQ(RunTool(dir, "--version > version.txt").exit_code, 0);
  EXPECT_EQ(ReadFile(dir.Path("version.txt")), FromText("cbmtool " KOVASHOW_VERSION "\n"));
}

TEST(cbmtool_commands, PacksAndUnpacksSeveralFilesInParallelEachAsAlone) {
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

TEST(cbmtool_commands, ForcedReplacesTheFileBehindALinkGivingItTheInputsMode) {
  TempDir dir;
  WriteFile(dir.Path("in.cbm"), FromHex("6B 46 C2 EC 08 20"));
  std::filesystem::permissions(dir.Path("in.cbm"), std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write);
  WriteFile(dir.Path("target"), FromText("old"));
  std::filesystem::create_symlink("target", dir.Path("link"));
  EXPECT_EQ(RunTool(dir, "-f unpack in.cbm link").exit_code, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link")));
  EXPECT_EQ(ReadFile(dir.Path("target")), FromText("abcabc"));
  EXPECT_EQ(std::filesystem::status(dir.Path("target")).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(cbmtool_commands, FailuresNameTheFileAndTheReason) {
  TempDir dir;
  WriteFile(dir.Path("good.cbm"), FromHex("6B 46 C2 EC 08 20"));
  WriteFile(dir.Path("cut.cbm"), FromHex("6B 46 C2"));
  WriteFile(dir.Path("kept.txt"), FromText("kept"));
  WriteFile(dir.Path("trailing.cbm"), FromHex("6B 46 C2 EC 08 20 00"));  // a byte after the end
  WriteFile(dir.Path("padded.cbm"), FromHex("6B 46 C2 EC 08 21"));       // a 1 in the end's fill
  WriteFile(dir.Path("notes.txt"), TextLikeBytes(2000));
  std::filesystem::create_directory(dir.Path("folder"));
  const ToolCase cases[] = {
      // Usage errors say what was wrong.
      {"", 1, "cbmtool: no command given\nTry 'cbmtool --help'"},
      {"squeeze good.cbm x", 1, "cbmtool: unknown command 'squeeze'\n"},
      {"unpack good.cbm", 1, "cbmtool: unpack takes two files, IN and OUT; 1 given\n"},
      {"pack a b c", 1, "cbmtool: pack takes two files, IN and OUT; 3 given\n"},
      {"unpack -x good.cbm out", 1, "cbmtool: unknown option '-x'\n"},
      {"unpack good.cbm -- -f", 0, ""},  // "--" ends the options: "-f" is OUT
      {"pack -j 1025 good.cbm -d folder", 1, "cbmtool: the number of jobs must be 1 to 1024\n"},
      {"unpack -j 2 good.cbm", 1, "cbmtool: no output directory (-d OUTDIR)\n"},
      // Files that cannot be read or written, with the system's reason.
      {"unpack missing.cbm x", 2, "cbmtool: missing.cbm: cannot open: No such file or directory\n"},
      {"pack folder x", 2, "cbmtool: folder: cannot open: Is a directory\n"},
      {"unpack /dev/zero x", 2, "cbmtool: /dev/zero: not a regular file"},
      {"pack good.cbm folder", 3, "cbmtool: folder: cannot create: Is a directory\n"},
      {"pack good.cbm no-dir/x", 3, "cbmtool: no-dir/x: cannot create: No such file or directory\n"},
      {"unpack good.cbm /dev/full", 3, "cbmtool: /dev/full: cannot write: No space left on device\n"},
      {"-f unpack cut.cbm kept.txt", 4, "cbmtool: cut.cbm: picture file truncated\n"},
      {"-f unpack - kept.txt < cut.cbm", 4, "cbmtool: standard input: picture file truncated\n"},
      // What cannot be a picture file is told apart from a truncated one.
      {"-f unpack trailing.cbm kept.txt", 4, "cbmtool: trailing.cbm: not a picture file"},
      {"-f unpack padded.cbm kept.txt", 4, "cbmtool: padded.cbm: not a picture file"},
      {"unpack notes.txt x", 4, "cbmtool: notes.txt: not a picture file"},
  };
  for (const ToolCase& c : cases) {
    const Outcome outcome = RunTool(dir, c.arguments);
    EXPECT_EQ(outcome.exit_code, c.exit_code) << c.arguments;
    EXPECT_EQ(outcome.error_text.rfind(c.message, 0), 0u) << c.arguments << ": " << outcome.error_text;
  }
  // A failed unpack leaves the earlier file, and no temporary file, behind.
  EXPECT_EQ(ReadFile(dir.Path("kept.txt")), FromText("kept"));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path(""))) ++files;
  EXPECT_EQ(files, 9u);  // the six inputs, folder, "-f" and stderr
}

// As with gzip: an existing output, or the input itself, is replaced only with -f; outputs that
// would clash are refused before any job starts; an output takes the input's mode, less group
// and other write, and its times.
TEST(cbmtool_commands, OutputsAreReplacedOnlyWhenForcedAndTakeTheInputsModeAndTime) {
  TempDir dir;
  WriteFile(dir.Path("in.txt"), TextLikeBytes(3000));
  WriteFile(dir.Path("old.cbm"), FromText("old"));
  std::filesystem::create_directories(dir.Path("a"));
  std::filesystem::create_directories(dir.Path("b"));
  std::filesystem::create_directories(dir.Path("out"));
  WriteFile(dir.Path("a/x.txt"), FromText("a"));
  WriteFile(dir.Path("b/x.txt"), FromText("b"));
  const ToolCase cases[] = {
      {"pack in.txt old.cbm", 3, "cbmtool: old.cbm: already exists; not replaced (-f forces)\n"},
      {"pack in.txt in.txt", 3, "cbmtool: in.txt: is the input file itself; not replaced (-f "
                                "forces)\n"},
      {"pack -j 2 a/x.txt in.txt b/x.txt -d out", 1,
       "cbmtool: a/x.txt and b/x.txt: both would make out/x.txt.cbm; nothing done\n"},
  };
  for (const ToolCase& c : cases) {
    const Outcome outcome = RunTool(dir, c.arguments);
    EXPECT_EQ(outcome.exit_code, c.exit_code) << c.arguments;
    EXPECT_EQ(outcome.error_text, c.message) << c.arguments;
  }
  EXPECT_EQ(ReadFile(dir.Path("old.cbm")), FromText("old"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path("out"))) << "no job started";

  namespace fs = std::filesystem;
  fs::permissions(dir.Path("in.txt"), fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::group_read | fs::perms::group_write |
                                          fs::perms::others_read);
  const fs::file_time_type taken = fs::last_write_time(dir.Path("in.txt")) - std::chrono::hours(24);
  fs::last_write_time(dir.Path("in.txt"), taken);
  EXPECT_EQ(RunTool(dir, "-f pack in.txt old.cbm").exit_code, 0);
  EXPECT_EQ(RunTool(dir, "-f pack -j 1 in.txt -d out").exit_code, 0);
  for (const char* output : {"old.cbm", "out/in.txt.cbm"}) {
    EXPECT_EQ(ReadFile(dir.Path(output)), PackBytes(TextLikeBytes(3000))) << output;
    EXPECT_EQ(fs::status(dir.Path(output)).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read)
        << output;
    EXPECT_EQ(fs::last_write_time(dir.Path(output)), taken) << output;
  }
}

// As with gzip: no picture data to or from a terminal unless forced (the terminal is a pseudo
// terminal that `script` gives the command).
TEST(cbmtool_commands, PictureDataNeverMeetsATerminalUnlessForced) {
  TempDir dir;
  WriteFile(dir.Path("in.txt"), FromText("some text"));
  WriteFile(dir.Path("in.cbm"), FromHex("6B 46 C2 EC 08 20"));
  const ToolCase cases[] = {
      {"pack in.txt -", 1, "cbmtool: standard output: is a terminal: packed bytes are not written to it (-f forces)"},
      {"unpack in.cbm -", 1, "cbmtool: standard output: is a terminal: unpacked bytes are not written to it"},
      {"unpack - out.txt", 1, "cbmtool: standard input: is a terminal: packed bytes are not read from it"},
      {"pack in.txt /dev/tty", 1, "cbmtool: /dev/tty: is a terminal"},
      {"-f unpack in.cbm -", 0, "abcabc"},
      {"unpack --force in.cbm -", 0, "abcabc"},
  };
  for (const ToolCase& c : cases) {
    const std::string command = "script -qec \"'" CBMTOOL_PATH "' " + std::string(c.arguments) +
                                " 2>&1\" /dev/null > terminal.txt";
    const Outcome outcome = RunShell(dir, command);
    const Bytes seen = ReadFile(dir.Path("terminal.txt"));
    EXPECT_EQ(outcome.exit_code, c.exit_code) << c.arguments;
    EXPECT_NE(std::string(seen.begin(), seen.end()).find(c.message), std::string::npos)
        << c.arguments << ": " << std::string(seen.begin(), seen.end());
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path("out.txt")));
}

// A pack or unpack ended by a signal leaves no part of its output behind (the signal is sent
// once the temporary output exists; the input waits on a pipe meanwhile).
TEST(cbmtool_commands, ASignalRemovesThePartlyWrittenOutput) {
  TempDir dir;
  WriteFile(dir.Path("in.txt"), TextLikeBytes(100000));
  for (const char* signal_name : {"INT", "TERM", "HUP"}) {
    SCOPED_TRACE(signal_name);
    const std::string script =
        "rm -f feed && mkfifo feed && { (head -c 50000 in.txt; sleep 20) > feed & } && "
        "{ (for i in $(seq 400); do f=$(ls out.cbm.cbmtool-* 2>/dev/null) && break; sleep 0.05; "
        "done; kill -" + std::string(signal_name) + " \"${f##*-}\") & } && '" CBMTOOL_PATH
        "' pack - out.cbm < feed";
    const Outcome outcome = RunShell(dir, script);
    EXPECT_NE(outcome.exit_code, 0);
    std::size_t left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path(""))) {
      if (entry.path().filename().string().rfind("out.cbm", 0) == 0) ++left;
    }
    EXPECT_EQ(left, 0u);
  }
}

}  // namespace
