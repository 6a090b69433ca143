/*
 * Turns a running counter into base-36 names and passes over those already in a set kept in lower
 * case.
 */
#include "tools/cbmtool/picture_names.h"

#include <cctype>

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string CounterName(std::uint64_t index) {
  constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::size_t length = 1;
  std::uint64_t names_of_length = 36;
  while (index >= names_of_length) {
    // Steps over the shorter names: 36 becomes 0 at length 2, which the padding makes "00".
    index -= names_of_length;
    names_of_length *= 36;
    ++length;
  }
  std::string name(length, '0');
  for (std::size_t i = length; i-- > 0; index /= 36) name[i] = kDigits[index % 36];
  return name;
}

PictureNamer::PictureNamer(const std::set<std::string>& taken) {
  for (const std::string& name : taken) taken_.insert(Lower(name));
}

std::string PictureNamer::Next() {
  while (true) {
    std::string name = CounterName(next_++);
    // Generated names are already lower case, so the lookup needs no folding.
    if (taken_.insert(name).second) return name;
  }
}
