/*
 * Splits a profile's bytes into lines that keep their own text and ending, then answers lookups
 * and makes edits directly on those lines. No parsed index is held: SectionName and EntryOf read a
 * line's meaning from its raw text at each search, so an edit has nothing else to keep in step.
 * FindSection narrows a search to a range of line indexes and FindEntry looks within it. Inserting
 * or erasing a line shifts the indexes after it, so a range found earlier must not be used
 * afterwards. Bytes joins the lines again.
 */
#include "platform/kernel/profile_text.h"

#include "platform/kernel/ansi_case.h"
#include "platform/kernel/utf8_text.h"

namespace {

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The name of the section a line starts, if it starts one.
std::optional<std::string_view> SectionName(std::string_view line) {
  const std::string_view trimmed = TrimBlanks(line);
  if (!trimmed.starts_with('[')) return std::nullopt;
  const std::size_t close = trimmed.find(']');
  // Without a ']' the name runs to the end of the line. In "[ab] x" the bracket is at 3, so two
  // characters are taken and the rest is ignored.
  return TrimBlanks(trimmed.substr(1, close == std::string_view::npos ? close : close - 1));
}

std::string Joined(std::string_view a, std::string_view b, std::string_view c) {
  std::string text;
  text.reserve(a.size() + b.size() + c.size());
  text.append(a);
  text.append(b);
  text.append(c);
  return text;
}

// Both views point into the line given to EntryOf and last only as long as that text is unchanged.
struct Entry {
  std::string_view key;
  std::string_view value;
};

// The first '=' splits the line, so "a=b=c" has key "a" and value "b=c"; "=x" has no key and is no
// entry. A header such as "[a=b]" would pass as an entry, so callers start below the header.
std::optional<Entry> EntryOf(std::string_view line) {
  const std::string_view trimmed = TrimBlanks(line);
  if (trimmed.starts_with(';')) return std::nullopt;
  const std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view key = TrimBlanks(trimmed.substr(0, equals));
  if (key.empty()) return std::nullopt;
  return Entry{key, TrimBlanks(trimmed.substr(equals + 1))};
}

}  // namespace

ProfileText::ProfileText(std::string_view bytes) {
  // Editors that save UTF-8 may put the mark first; it belongs to no line.
  has_utf8_mark_ = bytes.starts_with(kUtf8ByteOrderMark);
  if (has_utf8_mark_) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", start);
    Line line;
    line.text = std::string(bytes.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) {
      start = bytes.size();
    } else if (bytes[end] == '\n') {
      // Endings are literals rather than slices of `bytes`, because the lines may outlive the
      // caller's buffer.
      line.ending = "\n";
      start = end + 1;
    } else if (end + 1 < bytes.size() && bytes[end + 1] == '\n') {
      line.ending = "\r\n";
      start = end + 2;
    } else {
      line.ending = "\r";  // old Macintosh files end their lines so
      start = end + 1;
    }
    lines_.push_back(std::move(line));
  }
  for (const Line& line : lines_) {
    if (!line.ending.empty()) {
      line_ending_ = line.ending;
      break;
    }
  }
}

// Without an edit this gives back exactly the bytes parsed, which lets WritePrivateProfileString
// skip a write that changes nothing.
std::string ProfileText::Bytes() const {
  std::string bytes(has_utf8_mark_ ? kUtf8ByteOrderMark : std::string_view());
  for (const Line& line : lines_) {
    bytes.append(line.text);
    bytes.append(line.ending);
  }
  return bytes;
}

// The range ends at the next header of whatever name, or at the end of the file: "[a]", "x=1",
// "[b]" gives {0, 2} for "a". A later section of the same name is not merged in.
std::optional<ProfileText::Range> ProfileText::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i].text);
    if (!name || !AnsiEqualIgnoringCase(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines_.size() && !SectionName(lines_[end].text)) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> ProfileText::FindEntry(const Range& range, std::string_view key) const {
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    const auto entry = EntryOf(lines_[i].text);
    if (entry && AnsiEqualIgnoringCase(entry->key, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> ProfileText::Value(std::string_view section,
                                              std::string_view key) const {
  const auto range = FindSection(section);
  if (!range) return std::nullopt;
  const auto index = FindEntry(*range, key);
  if (!index) return std::nullopt;
  // FindEntry returns only lines that EntryOf accepts, so the result can be dereferenced
  // unchecked.
  return std::string(EntryOf(lines_[*index].text)->value);
}

// A key that stands twice is listed twice, though Value reads only the first.
std::vector<std::string> ProfileText::KeyNames(std::string_view section) const {
  std::vector<std::string> keys;
  const auto range = FindSection(section);
  if (!range) return keys;
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    if (const auto entry = EntryOf(lines_[i].text)) keys.emplace_back(entry->key);
  }
  return keys;
}

// `index` may equal lines_.size(), which appends.
void ProfileText::InsertLine(std::size_t index, std::string text) {
  // The line before the new one may be the file's last, without a line end of its own.
  if (index > 0 && lines_[index - 1].ending.empty()) lines_[index - 1].ending = line_ending_;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index),
                Line{std::move(text), line_ending_});
}

// The texts go in unchecked; the caller must keep out line breaks and the like, as IsWritable
// does.
void ProfileText::SetValue(std::string_view section, std::string_view key,
                           std::string_view value) {
  auto range = FindSection(section);
  if (!range) {
    // A blank line sets the new section apart, unless the file is empty or already ends in one.
    if (!lines_.empty() && !TrimBlanks(lines_.back().text).empty()) {
      InsertLine(lines_.size(), "");
    }
    InsertLine(lines_.size(), Joined("[", section, "]"));
    range = Range{lines_.size() - 1, lines_.size()};
  }
  if (const auto index = FindEntry(*range, key)) {
    const std::string spelt(EntryOf(lines_[*index].text)->key);
    lines_[*index].text = Joined(spelt, "=", value);
    return;
  }
  // Starting from the header puts the first key of an empty section right below it. Otherwise
  // blank lines and comments after the last entry stay below the new one: header 0, entry 1, blank
  // 2 inserts at 2.
  std::size_t after = range->header;
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    if (EntryOf(lines_[i].text)) after = i;
  }
  InsertLine(after + 1, Joined(key, "=", value));
}

void ProfileText::DeleteKey(std::string_view section, std::string_view key) {
  const auto range = FindSection(section);
  if (!range) return;
  // Once the first entry is gone, a later duplicate of the key becomes the one Value returns.
  if (const auto index = FindEntry(*range, key)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*index));
  }
}

void ProfileText::DeleteSection(std::string_view section) {
  const auto range = FindSection(section);
  if (!range) return;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
               lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
}
