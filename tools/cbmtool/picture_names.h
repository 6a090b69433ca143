// Short picture names, so that many fit in the show's name list: base-36 counters, all names of
// one character first ("0" to "z"), then of two ("00" to "zz"), and so on.
#pragma once

#include <cstdint>
#include <set>
#include <string>

// The name of counter value `index`: 0 is "0", 35 is "z", 36 is "00", 1331 is "zz".
std::string CounterName(std::uint64_t index);

// Hands out the shortest names not taken, in counter order. Names compare without regard to
// case, as the catalogue's keys and the picture files are found.
class PictureNamer {
 public:
  // `taken`: names that must not be given (in any case).
  explicit PictureNamer(const std::set<std::string>& taken);
  std::string Next();

 private:
  std::set<std::string> taken_;  // lower case
  std::uint64_t next_ = 0;
};
