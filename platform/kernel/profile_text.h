// The text of a profile (INI) file, kept line by line and byte for byte, so that a change
// rewrites only its own line and every other line, comment, blank line and line end stays.
//
// A line "[name]" (blanks around it allowed) starts section `name`; a line "key=value" in a
// section is an entry, its key and value taken without the blanks and tabs around them; a line
// whose first non-blank character is ';' is a comment; all other lines are kept and ignored.
// Sections and keys compare without regard to case (8-bit ANSI). When a file has a section or
// key twice, the first one counts. Values are taken as they stand: no quotes are removed and a
// ';' inside a value is part of it. Bytes above 127 pass through unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ProfileText {
 public:
  // Splits `bytes` into lines; LF, CRLF and a lone CR all end a line, and each line keeps its
  // own. A UTF-8 byte-order mark at the start is set apart from the first line (so it cannot
  // hide the first section) and written back as it was.
  explicit ProfileText(std::string_view bytes);

  // The file's bytes, with the changes made.
  std::string Bytes() const;

  // The value of `key` in `section`; none when either is missing.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;

  // The keys of `section` in file order; empty when the section is missing.
  std::vector<std::string> KeyNames(std::string_view section) const;

  // Sets `key` in `section` to `value`. An existing entry is rewritten as "key=value" with the
  // key as the file spells it; a new key goes after the section's last entry; a new section
  // goes at the end of the file. Lines added take the line end of the file's first line (LF
  // when it has none).
  void SetValue(std::string_view section, std::string_view key, std::string_view value);

  // Removes the entry of `key` (the first one) from `section`; nothing when there is none.
  void DeleteKey(std::string_view section, std::string_view key);

  // Removes `section`: its header and every line up to the next section.
  void DeleteSection(std::string_view section);

 private:
  struct Line {
    std::string text;
    std::string_view ending;  // "", "\n", "\r\n" or "\r" (literals)
  };
  struct Range {
    std::size_t header;  // index of the "[section]" line
    std::size_t end;     // one past its last line
  };

  std::optional<Range> FindSection(std::string_view section) const;
  std::optional<std::size_t> FindEntry(const Range& range, std::string_view key) const;
  void InsertLine(std::size_t index, std::string text);

  std::vector<Line> lines_;
  std::string_view line_ending_ = "\n";
  bool has_utf8_mark_ = false;
};
