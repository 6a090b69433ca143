// cbmtool's one-line messages on standard error: "cbmtool: WHAT: REASON".
#pragma once

#include <cstdio>
#include <string>

inline void Note(const std::string& what, const std::string& reason) {
  std::fprintf(stderr, "cbmtool: %s: %s\n", what.c_str(), reason.c_str());
}

// Notes `what` and `reason`, and gives the exit code `code` back.
inline int Fail(int code, const std::string& what, const std::string& reason) {
  Note(what, reason);
  return code;
}
