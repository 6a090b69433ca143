#include "tools/cbmtool/show_titles.h"

#include <filesystem>

#include "tools/cbmtool/title_text.h"

namespace {

constexpr std::size_t kLongestTitle = 255;

std::string NameTitle(const std::string& path) {
  std::string name = std::filesystem::path(path).stem().string();
  for (char& c : name) {
    if (c == '_' || c == '-') c = ' ';
  }
  return name;
}

// One line of at most kLongestTitle characters, without blanks around it.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text.size() > kLongestTitle) text.resize(kLongestTitle);
  return text;
}

}  // namespace

std::string ShowTitle(const std::string& path, const PhotoFacts& facts, TitleSource source) {
  std::string title;
  switch (source) {
    case TitleSource::kNone:
      return {};
    case TitleSource::kExif:
      title = facts.description;
      break;
    case TitleSource::kDate:
      title = facts.date_taken.substr(0, 16);
      break;
    case TitleSource::kName:
      break;
  }
  if (title.empty()) title = NameTitle(path);
  return OneLine(AnsiTitle(title));
}
