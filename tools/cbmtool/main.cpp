// cbmtool: packs any file into a picture file, and unpacks a picture file into the file it
// holds; makes a slide show from photos and checks a show (import_command.h, check_command.h).
// Exit codes: see kUsage.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/cbmtool/check_command.h"
#include "tools/cbmtool/command_line.h"
#include "tools/cbmtool/convert_command.h"
#include "tools/cbmtool/import_command.h"
#include "tools/cbmtool/parallel_batch.h"

namespace {

// The exit codes listed here are those of pack and unpack. Import has its own set, where 1 means
// some photos were left out and 2 is a usage error.
constexpr const char* kUsage =
    "usage: cbmtool [-f] pack IN OUT\n"
    "       cbmtool [-f] unpack IN OUT\n"
    "       cbmtool [-f] pack|unpack -j JOBS IN... -d OUTDIR\n"
    "       cbmtool import [OPTIONS] PHOTO_OR_FOLDER...\n"
    "       cbmtool check [--quiet]\n"
    "       cbmtool --help | --version\n"
    "\n"
    "  pack     packs the file IN into the picture file OUT (.cbm)\n"
    "  unpack   unpacks the picture file IN into OUT, the exact bytes that were packed\n"
    "  import   makes the slide show from photos and folders of photos (see import --help)\n"
    "  check    checks that the saver can show every picture of the show (see check --help)\n"
    "\n"
    "  -j       packs or unpacks each IN into OUTDIR, JOBS at a time: NAME gives\n"
    "           NAME.cbm, NAME.cbm gives NAME; each output as the single-file form gives\n"
    "\n"
    "IN or OUT may be '-' for standard input or output. OUT appears only when complete,\n"
    "with the mode and times of IN;\n"
    "on failure, or when cbmtool is interrupted, an existing OUT is left as it was.\n"
    "\n"
    "  -f, --force     write bytes to a terminal, or read picture data from one; replace an\n"
    "                  existing OUT, or IN itself\n"
    "  -h, --help      this text\n"
    "  -V, --version   the version\n"
    "  --              the end of the options: what follows are files\n"
    "\n"
    "exit codes: 0 done, 1 usage, 2 cannot open or read IN, 3 cannot create or write OUT,\n"
    "            4 picture file truncated or not a picture file, 5 out of memory\n";

// Prints to stderr because stdout may be carrying file data when OUT is '-'. It only returns the
// code, so the caller has to return it from main.
int UsageError(const std::string& what) {
  std::fprintf(stderr, "cbmtool: %s\nTry 'cbmtool --help' for more information.\n", what.c_str());
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  // These two commands count only as the very first word and parse their own options, so they are
  // split off before the pack and unpack parser sees the line. They get the words after the
  // command: "cbmtool import -q a.jpg" passes "-q" and "a.jpg".
  if (argc >= 2 && (std::strcmp(argv[1], "import") == 0 || std::strcmp(argv[1], "check") == 0)) {
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    return std::strcmp(argv[1], "import") == 0 ? RunImport(arguments) : RunCheck(arguments);
  }
  // The batch form takes many inputs and would fail the two-operand check below, so it is
  // recognised first.
  if (IsParallelBatch(argc, argv)) return RunParallelBatch(argc, argv);
  const CommandLine line = ReadCommandLine(argc, argv);
  // An error takes precedence over --help and --version on the same line.
  if (!line.error.empty()) return UsageError(line.error);
  if (line.help) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  if (line.version) {
    // KOVASHOW_VERSION has to be a string literal, since it is joined to the text when compiled.
    std::puts("cbmtool " KOVASHOW_VERSION);
    return kDone;
  }
  const bool pack = line.command == "pack";
  // Tested before the operands are counted, so a mistyped command is reported as such and not as a
  // wrong number of files.
  if (!pack && line.command != "unpack") return UsageError("unknown command '" + line.command + "'");
  // With one file, "pack" answers "pack takes two files, IN and OUT; 1 given".
  if (line.operands.size() != 2) {
    return UsageError(line.command + " takes two files, IN and OUT; " +
                      std::to_string(line.operands.size()) + " given");
  }
  return RunConvert(line, pack);
}
