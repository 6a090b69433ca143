// The show an import makes: its pictures and where it goes, with the exit codes and the picture
// files (and their temporaries) every part of the import uses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/cbmtool/photo_conversion.h"
#include "tools/cbmtool/photo_sources.h"

enum ImportExit { kAllIn = 0, kSomeLeftOut = 1, kUsage = 2, kNotWritten = 3 };

// The name a new picture file has in the picture directory until its picture is named.
inline constexpr char kTemporaryPrefix[] = ".cbmtool-new-";

// One photo of the show being made.
struct ShowPicture {
  PhotoSource source;
  PhotoFacts facts;
  std::string name;       // empty until named; set at once when reused
  std::string temporary;  // the new picture file before it gets its name; empty when reused
  std::uint64_t picture_bytes = 0;
  // --add: a picture the show holds already keeps its title (8-bit) as the catalogue gives it;
  // one the import did not make (not on its list) is `foreign`, and stays as it is.
  std::optional<std::string> kept_title;
  bool foreign = false;
};

// Where the show goes, and the catalogue as it was.
struct ShowPlace {
  std::string dest;       // the catalogue's "Dest"
  std::string directory;  // the picture directory on this machine
  std::string catalogue_path;
  std::string old_catalogue;
  std::string manifest_path;
};

// The reason of a write that failed just now.
std::string CannotWrite();

// The picture file of the picture named `name` in `directory`.
std::string PicturePath(const std::string& directory, const std::string& name);

// The size of the file at `path`; 0 when there is none.
std::uint64_t FileBytes(const std::string& path);

// Removes new picture files an import that was stopped left behind.
void RemoveStaleTemporaries(const std::string& directory);
