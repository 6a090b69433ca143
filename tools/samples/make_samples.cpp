// make_samples: writes the demo pictures as BMP files into a directory and prints, one per line,
// each picture's name, its file and its title, separated by tabs.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "tools/samples/bmp_writer.h"
#include "tools/samples/sample_pictures.h"

namespace {

void PrintUsage(std::FILE* to) {
  std::fputs(
      "usage: make_samples DIRECTORY\n"
      "       make_samples --list\n"
      "\n"
      "Writes the demo pictures as NAME.bmp into DIRECTORY (which must exist), then prints one\n"
      "line per picture: NAME, the file's path and the picture's title, separated by tabs.\n"
      "--list prints the same lines without writing anything (paths without a directory).\n",
      to);
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // The result is kept rather than returned at once, so that the file is closed after a short
  // write too.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose writes out what is still buffered, so a full disk may show only here. It stands first
  // in the condition so that it runs in every case.
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    PrintUsage(stderr);
    return 2;
  }
  const std::string_view argument = argv[1];
  if (argument == "--help" || argument == "-h") {
    PrintUsage(stdout);
    return 0;
  }
  const bool list_only = argument == "--list";
  // Whatever is not an option counts as the directory: "out" gives the prefix "out/", while --list
  // gives bare file names.
  const std::string prefix = list_only ? "" : std::string(argument) + "/";
  for (const SamplePicture& picture : DrawSamplePictures()) {
    const std::string path = prefix + picture.name + ".bmp";
    // In list mode the first test ends the condition, so nothing is encoded or written. A failure
    // stops the run, leaving earlier files in place and their lines printed.
    if (!list_only && !WriteFile(path, EncodeBmp(picture.image, picture.header))) {
      std::fprintf(stderr, "make_samples: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
      return 1;
    }
    std::printf("%s\t%s\t%s\n", picture.name.c_str(), path.c_str(), picture.title.c_str());
  }
  return 0;
}
