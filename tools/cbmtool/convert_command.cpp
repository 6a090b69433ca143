#include "tools/cbmtool/convert_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "codec/codec_state.h"
#include "codec/picture_file.h"
#include "platform/mapped_stream.h"
#include "tools/cbmtool/output_file.h"
#include "tools/cbmtool/tool_message.h"

namespace {

// The platform maps relative paths below the Windows directory; a path given on the command line
// is one of this machine, taken from the current directory.
std::string MachinePath(const std::string& argument) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(argument, error);
  return error ? argument : absolute.string();
}

// Why an input file could not be opened, in the words a user of this machine knows.
std::string OpenFailure(int error) {
  if (error == EINVAL) return "not a regular file (use - to read a pipe or device)";
  return std::string("cannot open: ") + std::strerror(error);
}

}  // namespace

int RunConvert(const CommandLine& line, bool pack) {
  const std::string& in_path = line.operands[0];
  const std::string& out_path = line.operands[1];
  const std::string in_name = in_path == "-" ? "standard input" : in_path;
  const std::string out_name = out_path == "-" ? "standard output" : out_path;
  const char* bytes = pack ? "packed" : "unpacked";

  // As gzip does: picture data is neither read from nor written to a terminal unless forced.
  if (in_path == "-" && !pack && !line.force && isatty(STDIN_FILENO) == 1) {
    return Fail(kUsageError, in_name, "is a terminal: packed bytes are not read from it (-f forces)");
  }
  std::FILE* input = in_path == "-" ? stdin : OpenMappedStream(MachinePath(in_path).c_str(), "rb");
  if (input == nullptr) return Fail(kNoInput, in_name, OpenFailure(errno));
  struct stat in_status {};
  const bool in_file = in_path != "-" && stat(MachinePath(in_path).c_str(), &in_status) == 0;
  // As gzip does: an existing file is not replaced, nor the input itself, unless forced.
  struct stat out_status {};
  if (!line.force && out_path != "-" && stat(MachinePath(out_path).c_str(), &out_status) == 0 &&
      S_ISREG(out_status.st_mode)) {
    if (input != stdin) std::fclose(input);
    const bool same = in_file && in_status.st_dev == out_status.st_dev &&
                      in_status.st_ino == out_status.st_ino;
    return Fail(kNoOutput, out_name,
                same ? "is the input file itself; not replaced (-f forces)"
                     : "already exists; not replaced (-f forces)");
  }
  OutputFile output(out_path == "-" ? out_path : MachinePath(out_path));
  if (in_file) output.TakeModeAndTimesOf(in_status);
  if (!output.Open()) {
    const int error = errno;
    if (input != stdin) std::fclose(input);
    return Fail(kNoOutput, out_name, std::string("cannot create: ") + std::strerror(error));
  }
  if (!line.force && output.IsTerminal()) {
    if (input != stdin) std::fclose(input);
    return Fail(kUsageError, out_name,
                std::string("is a terminal: ") + bytes + " bytes are not written to it (-f forces)");
  }

  CodecStatus = CodecStatusNone;
  bool picture_data = true;  // as far as can be told from a bit stream without a signature
  if (pack) {
    PackStream(input, output.Stream());
  } else {
    UnpackStream(input, output.Stream());
    picture_data = !MatchBeforeStart &&
                   (CodecStatus != CodecStatusNone || PictureDataEndedCleanly(input));
  }
  const bool read_failed = std::ferror(input) != 0;
  const int read_error = errno;
  if (input != stdin) std::fclose(input);

  if (CodecStatus == CodecStatusNoMemory) return Fail(kNoMemory, in_name, "out of memory");
  if (read_failed) return Fail(kNoInput, in_name, std::string("cannot read: ") + std::strerror(read_error));
  if (!picture_data) return Fail(kNotAPicture, in_name, "not a picture file");
  if (CodecStatus == CodecStatusInputEnded) return Fail(kNotAPicture, in_name, "picture file truncated");
  if (!output.Commit()) return Fail(kNoOutput, out_name, std::string("cannot write: ") + std::strerror(errno));
  return kDone;
}
