// The list of the pictures `cbmtool import` made in a picture directory, kept beside them: what
// each was made from, so that a later import reuses it when nothing changed and removes it when
// it is no longer in the show. Files not on the list are never touched.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr char kManifestName[] = ".cbmtool-import";

struct ManifestEntry {
  std::string name;             // the picture's name: its file is NAME.cbm
  std::uint64_t picture_bytes;  // the size of NAME.cbm when it was made
  std::string source;           // the photo, an absolute path
  std::uint64_t source_bytes;
  std::int64_t source_mtime_ns;
  std::string format;  // the picture format it was made in (FormatKey)
  std::string date_taken;
  std::string description;
};

// The entries of the manifest text `bytes`; lines that do not read as entries are left out, and
// so are names that are no single file name (with a '/', "." or "..").
std::vector<ManifestEntry> ParseManifest(const std::string& bytes);

// The manifest text of `entries`.
std::string ManifestText(const std::vector<ManifestEntry>& entries);
