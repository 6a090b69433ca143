#include "tools/cbmtool/import_manifest.h"

#include <string_view>

#include "tools/cbmtool/field_escape.h"
#include "tools/cbmtool/number_text.h"

namespace {

constexpr char kHeader[] = "# pictures made by cbmtool import; do not edit\n";
constexpr std::size_t kFields = 8;

}  // namespace

std::vector<ManifestEntry> ParseManifest(const std::string& bytes) {
  std::vector<ManifestEntry> entries;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string_view line(bytes.data() + start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string_view> fields;
    for (std::size_t at = 0;;) {
      const std::size_t tab = line.find('\t', at);
      fields.push_back(line.substr(at, tab == std::string_view::npos ? line.npos : tab - at));
      if (tab == std::string_view::npos) break;
      at = tab + 1;
    }
    if (fields.size() != kFields || fields[0].empty()) continue;
    ManifestEntry entry;
    entry.name = UnescapedField(fields[0]);
    // A picture's name is one file name: NAME.cbm is removed when it leaves the show, and no
    // name may lead that anywhere else.
    if (entry.name.find('/') != std::string::npos || entry.name == "." || entry.name == "..")
      continue;
    entry.source = UnescapedField(fields[2]);
    entry.format = UnescapedField(fields[5]);
    entry.date_taken = UnescapedField(fields[6]);
    entry.description = UnescapedField(fields[7]);
    if (!ParseNumber(fields[1], entry.picture_bytes) ||
        !ParseNumber(fields[3], entry.source_bytes) ||
        !ParseNumber(fields[4], entry.source_mtime_ns)) {
      continue;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string ManifestText(const std::vector<ManifestEntry>& entries) {
  std::string text = kHeader;
  for (const ManifestEntry& e : entries) {
    // A name starting with '#' is escaped, or its line would read as a comment.
    if (e.name.starts_with('#')) text += '\\';
    text += EscapedField(e.name) + '\t' + std::to_string(e.picture_bytes) + '\t' + EscapedField(e.source) +
            '\t' + std::to_string(e.source_bytes) + '\t' + std::to_string(e.source_mtime_ns) +
            '\t' + EscapedField(e.format) + '\t' + EscapedField(e.date_taken) + '\t' +
            EscapedField(e.description) + '\n';
  }
  return text;
}
