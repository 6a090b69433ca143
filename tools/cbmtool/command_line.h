// cbmtool's command line, read the same way for every command: the command's name, then its
// options and operands in any order. "--" ends the options (an operand may then start with
// '-'); "-" alone is an operand, standard input or output.
//
//   -f, --force     write packed or unpacked bytes to a terminal, and read them from one
//   -h, --help      the usage text
//   -V, --version   the program's name and version
#pragma once

#include <string>
#include <vector>

struct CommandLine {
  std::string command;                // empty with --help or --version alone
  std::vector<std::string> operands;  // the command's files
  bool force = false;
  bool help = false;
  bool version = false;
  std::string error;                  // what was wrong, when the line is no valid one
};

CommandLine ReadCommandLine(int argc, char** argv);
