/*
 * Makes catalogue titles in two stages: TitleText picks the raw text for one photo, then
 * CatalogueTitles converts a whole batch to single lines in the 8-bit set. Working by batch lets
 * one request to the worker serve all the texts. Results come back in the order of the input.
 */
#include "tools/cbmtool/show_titles.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>

#include "platform/charset.h"
#include "tools/cbmtool/photo_workers.h"

namespace {

// Counted in bytes, which are characters here because OneLine runs after the conversion to 8 bits.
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
    // Without the cast, a signed char such as 0xE9 would be negative and be blanked as a control
    // character.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text.size() > kLongestTitle) text.resize(kLongestTitle);
  return text;
}

}  // namespace

std::string TitleText(const std::string& path, const PhotoFacts& facts, TitleSource source) {
  std::string title;
  switch (source) {
    case TitleSource::kNone:
      return {};
    case TitleSource::kExif:
      title = facts.description;
      break;
    case TitleSource::kDate:
      // Sixteen characters end at the minutes; an empty date stays empty and falls back to the
      // name below.
      title = facts.date_taken.substr(0, 16);
      break;
    case TitleSource::kName:
      break;
  }
  return title.empty() ? NameTitle(path) : title;
}

std::vector<std::string> CatalogueTitles(const std::vector<std::string>& texts) {
  const auto beyond_ascii = [](const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
  };
  // Only texts beyond ASCII need the worker's transliteration.
  std::vector<std::string> to_spell;
  std::copy_if(texts.begin(), texts.end(), std::back_inserter(to_spell), beyond_ascii);
  std::optional<std::vector<std::string>> spelt;
  if (!to_spell.empty()) spelt = AnsiTitlesFromWorker(to_spell);
  std::vector<std::string> titles;
  // Counts only texts beyond ASCII: for "Lake", "Zürich", "Sea", "Москва" it is 0 at the second
  // and 1 at the fourth, which relies on one answer per text sent.
  std::size_t next = 0;
  for (const std::string& text : texts) {
    if (!beyond_ascii(text)) {
      titles.push_back(OneLine(text));
      continue;
    }
    titles.push_back(OneLine(spelt ? (*spelt)[next] : AnsiFromUtf8Closest(text)));
    ++next;
  }
  return titles;
}
