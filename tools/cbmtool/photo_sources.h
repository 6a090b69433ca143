// The photos an import is given: files named on the command line, and every file below the
// folders named there. Hidden files and folders (names starting with '.') are passed over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PhotoSource {
  std::string path;     // absolute, as this machine names it
  std::string display;  // as the user sees it in messages: the argument, or below it
  std::uint64_t bytes = 0;
  std::int64_t mtime_ns = 0;
};

struct SourceProblem {
  std::string display;
  std::string reason;
};

// The files below `arguments`, each once, in the order of the arguments and within a folder
// by path; what cannot be read goes to `problems`. `excluded` (a folder) is never entered:
// the picture directory itself may lie below a folder given.
std::vector<PhotoSource> FindPhotoSources(const std::vector<std::string>& arguments,
                                          const std::string& excluded,
                                          std::vector<SourceProblem>& problems);

// Compares two paths as people sort file names: letters without regard to case, runs of digits
// by their value ("IMG_2" before "IMG_10"), and the bytes as they stand when all else is equal.
bool NaturalLess(const std::string& a, const std::string& b);
