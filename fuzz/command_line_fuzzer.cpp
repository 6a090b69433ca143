// Any bytes as cbmtool's command line, one word a line: read as the pack and unpack commands
// read it, and as the options of import. A line that reads as valid must name what it does; one
// that does not must say why; the import's numbers stay in their ranges.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/cbmtool/command_line.h"
#include "tools/cbmtool/import_options.h"
#include "tools/cbmtool/number_text.h"
#include "tools/cbmtool/photo_conversion.h"

namespace {

std::vector<std::string> Words(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      words.emplace_back();
    } else if (data[i] != '\0') {  // no argument holds a NUL
      words.back().push_back(static_cast<char>(data[i]));
    }
  }
  return words;
}

void CheckCommandLine(std::vector<std::string> words) {
  std::vector<char*> argv{const_cast<char*>("cbmtool")};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const CommandLine line = ReadCommandLine(static_cast<int>(argv.size() - 1), argv.data());
  const bool something = !line.command.empty() || line.help || line.version;
  if (line.error.empty() && !something) std::abort();
  if (line.operands.size() + (line.command.empty() ? 0 : 1) > words.size()) std::abort();
}

void CheckImportOptions(const std::vector<std::string>& words) {
  std::string error;
  const std::optional<ImportOptions> options = ParseImportOptions(words, error);
  if (!options) {
    if (error.empty()) std::abort();
    return;
  }
  if (options->sources.empty() || options->jobs < 0 || options->jobs > kMostJobs) std::abort();
  for (const int side : {options->width, options->height}) {
    if (side < 0 || side > kLargestPictureSide) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> words = Words(data, size);
  CheckCommandLine(words);
  CheckImportOptions(words);
  return 0;
}
