// cbmtool: packs any file into a picture file, and unpacks a picture file into the file it
// holds; makes a slide show from photos and checks a show (import_command.h, check_command.h).
// Exit codes: see kUsage.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "codec/codec_state.h"
#include "codec/picture_file.h"
#include "platform/mapped_stream.h"
#include "tools/cbmtool/check_command.h"
#include "tools/cbmtool/import_command.h"
#include "tools/cbmtool/output_file.h"
#include "tools/cbmtool/parallel_batch.h"

namespace {

constexpr const char* kUsage =
    "usage: cbmtool pack IN OUT\n"
    "       cbmtool unpack IN OUT\n"
    "       cbmtool pack|unpack -j JOBS IN... -d OUTDIR\n"
    "       cbmtool import [OPTIONS] PHOTO_OR_FOLDER...\n"
    "       cbmtool check [--quiet]\n"
    "       cbmtool --help\n"
    "\n"
    "  pack     packs the file IN into the picture file OUT (.cbm)\n"
    "  unpack   unpacks the picture file IN into OUT, the exact bytes that were packed\n"
    "  import   makes the slide show from photos and folders of photos (see import --help)\n"
    "  check    checks that the saver can show every picture of the show (see check --help)\n"
    "\n"
    "  -j       packs or unpacks each IN into OUTDIR, JOBS at a time: NAME gives\n"
    "           NAME.cbm, NAME.cbm gives NAME; each output as the single-file form gives\n"
    "\n"
    "IN or OUT may be '-' for standard input or output. OUT appears only when complete;\n"
    "on failure an existing OUT is left as it was.\n"
    "\n"
    "exit codes: 0 done, 1 usage, 2 cannot open IN, 3 cannot create or write OUT,\n"
    "            4 picture file truncated, 5 out of memory\n";

// The numbers are the ones promised in kUsage for packing and unpacking. The import command has
// its own meanings for 1, 2 and 3, listed in kImportUsage.
enum ExitCode { kDone = 0, kUsageError = 1, kNoInput = 2, kNoOutput = 3, kTruncated = 4, kNoMemory = 5 };

// Returns the code it is given, so a caller can report and leave in one statement. Messages go to
// stderr because stdout may be carrying the output data.
int Fail(ExitCode code, const std::string& file, const std::string& reason) {
  std::fprintf(stderr, "cbmtool: %s: %s\n", file.c_str(), reason.c_str());
  return code;
}

// The platform maps relative paths below the Windows directory; a path given on the command line
// is one of this machine, taken from the current directory.
std::string MachinePath(const std::string& argument) {
  // Kept as it is, since making it absolute would turn the mark for a standard stream into a file
  // called "-" in the current directory.
  if (argument == "-") return argument;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(argument, error);
  return error ? argument : absolute.string();
}

// Packs or unpacks one file. The input is opened first, so a missing IN ends the run before any
// output is begun, and OUT is committed only when every check after the codec has passed. Messages
// use the paths as typed, not the absolute ones.
int Run(bool pack, const std::string& in_path, const std::string& out_path) {
  const std::string in_name = in_path == "-" ? "standard input" : in_path;
  const std::string out_name = out_path == "-" ? "standard output" : out_path;
  std::FILE* input = in_path == "-" ? stdin : OpenMappedStream(MachinePath(in_path).c_str(), "rb");
  if (input == nullptr) return Fail(kNoInput, in_name, std::string("cannot open: ") + std::strerror(errno));
  OutputFile output(MachinePath(out_path));
  if (!output.Open()) {
    // Saved at once, because closing the input may change errno before the message is built.
    const int error = errno;
    if (input != stdin) std::fclose(input);
    return Fail(kNoOutput, out_name, std::string("cannot create: ") + std::strerror(error));
  }

  // The codec reports through this shared variable rather than a return value, so it is cleared
  // before the call and read after it.
  CodecStatus = CodecStatusNone;
  if (pack) {
    PackStream(input, output.Stream());
  } else {
    UnpackStream(input, output.Stream());
  }
  // Must be asked before the stream is closed, as a closed stream can no longer be queried.
  const bool read_failed = std::ferror(input) != 0;
  if (input != stdin) std::fclose(input);

  // The order picks the message: a read error can also look like an early end of input, so it is
  // tested before truncation and a failing disk is not reported as a damaged picture.
  if (CodecStatus == CodecStatusNoMemory) return Fail(kNoMemory, in_name, "out of memory");
  if (read_failed) return Fail(kNoInput, in_name, "cannot read");
  if (CodecStatus == CodecStatusInputEnded) return Fail(kTruncated, in_name, "picture file truncated");
  // The returns above leave without this call, so a failed run never commits partial output.
  if (!output.Commit()) return Fail(kNoOutput, out_name, std::string("cannot write: ") + std::strerror(errno));
  return kDone;
}

}  // namespace

int main(int argc, char** argv) {
  // These two come first because they read their own options, including --help. With no further
  // words the vector is empty.
  if (argc >= 2 && (std::strcmp(argv[1], "import") == 0 || std::strcmp(argv[1], "check") == 0)) {
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    return std::strcmp(argv[1], "import") == 0 ? RunImport(arguments) : RunCheck(arguments);
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  // Tried before the single-file form, which needs exactly two paths: "cbmtool pack a b" has an
  // argc of 4.
  if (IsParallelBatch(argc, argv)) return RunParallelBatch(argc, argv);
  const bool pack = argc == 4 && std::strcmp(argv[1], "pack") == 0;
  const bool unpack = argc == 4 && std::strcmp(argv[1], "unpack") == 0;
  // Help that was asked for goes to stdout with code 0; here the same text goes to stderr with
  // code 1.
  if (!pack && !unpack) {
    std::fputs(kUsage, stderr);
    return kUsageError;
  }
  return Run(pack, argv[2], argv[3]);
}
