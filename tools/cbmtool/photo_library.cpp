#include "tools/cbmtool/photo_library.h"

#include <string_view>

#include "tools/cbmtool/field_escape.h"
#include "tools/cbmtool/number_text.h"

namespace {

constexpr char kHeader[] = "# photos of cbmtool import, shown in turns; do not edit\n";

}  // namespace

std::optional<PhotoLibrary> ParseLibrary(const std::string& bytes) {
  if (!bytes.starts_with(kHeader)) return std::nullopt;
  PhotoLibrary library;
  bool has_next = false;
  std::size_t start = sizeof kHeader - 1;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string_view line(bytes.data() + start, end - start);
    start = end + 1;
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    const std::string_view kind = line.substr(0, tab);
    const std::string_view value = line.substr(tab + 1);
    if (kind == "option") {
      library.options.push_back(UnescapedField(value));
    } else if (kind == "photo") {
      library.photos.push_back(UnescapedField(value));
    } else if (kind == "next") {
      has_next = ParseNumber(value, library.next);
    }
  }
  if (!has_next || library.photos.empty() || library.next >= library.photos.size())
    return std::nullopt;
  return library;
}

std::string LibraryText(const PhotoLibrary& library) {
  std::string text = kHeader;
  for (const std::string& option : library.options) text += "option\t" + EscapedField(option) + "\n";
  text += "next\t" + std::to_string(library.next) + "\n";
  for (const std::string& photo : library.photos) text += "photo\t" + EscapedField(photo) + "\n";
  return text;
}

std::vector<std::string> PhotosFromNext(const PhotoLibrary& library) {
  std::vector<std::string> photos(library.photos.begin() +
                                      static_cast<std::ptrdiff_t>(library.next),
                                  library.photos.end());
  photos.insert(photos.end(), library.photos.begin(),
                library.photos.begin() + static_cast<std::ptrdiff_t>(library.next));
  return photos;
}
