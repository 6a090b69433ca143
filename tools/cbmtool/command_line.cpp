/*
 * Sorts the arguments into option flags, a command and its operands in one pass, without checking
 * whether the command exists or how many operands it has. Errors are returned in the result, not
 * printed.
 */
#include "tools/cbmtool/command_line.h"

namespace {

// Takes one option; false when it is none of cbmtool's.
bool TakeOption(const std::string& option, CommandLine& line) {
  if (option == "-f" || option == "--force") {
    line.force = true;
  } else if (option == "-h" || option == "--help") {
    line.help = true;
  } else if (option == "-V" || option == "--version") {
    line.version = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace

CommandLine ReadCommandLine(int argc, char** argv) {
  CommandLine line;
  bool options_ended = false;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (!options_ended && word == "--") {
      options_ended = true;
    } else if (!options_ended && word.size() > 1 && word[0] == '-') {
      // Only the first unknown option is kept for the message; reading goes on, so a later --help
      // is still noticed.
      if (!TakeOption(word, line) && line.error.empty()) line.error = "unknown option '" + word + "'";
    } else {
      words.push_back(word);
    }
  }
  if (!words.empty()) {
    line.command = words.front();
    line.operands.assign(words.begin() + 1, words.end());
  }
  if (line.error.empty() && line.command.empty() && !line.help && !line.version) {
    line.error = "no command given";
  }
  return line;
}
