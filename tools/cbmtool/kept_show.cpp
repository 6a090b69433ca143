/*
 * Rebuilds the current show from two sources: the catalogue gives the names, order and titles, and
 * the manifest gives the photo behind each picture the import made. The two are joined by picture
 * name. An empty list is also the right answer for a show without pictures, so the caller has to
 * look at `error` to tell a refusal.
 */
#include "tools/cbmtool/kept_show.h"

#include <map>
#include <utility>

#include "platform/charset.h"
#include "platform/machine_files.h"
#include "slideshow/picture_catalogue.h"

std::vector<ShowPicture> KeptShow(const ShowPlace& place,
                                  const std::vector<ManifestEntry>& old_entries,
                                  const std::string& format_key, std::string& error) {
  const ProfileText catalogue(place.old_catalogue);
  const bool utf8 = ReadsAsUtf8(place.old_catalogue);
  const std::vector<std::string> names = catalogue.KeyNames(kPicturesSection);
  const std::string old_dest = catalogue.Value(kPathsSection, kPictureDirectoryKey).value_or("");
  // A show without pictures can move to any directory.
  if (!names.empty() && old_dest != place.dest) {
    error = "the show's pictures are in '" + old_dest + "'; add to it with that --dest";
    return {};
  }
  std::map<std::string, const ManifestEntry*> made;
  // The map points into `old_entries`, which outlives it; of two entries with one name the first
  // counts.
  for (const ManifestEntry& entry : old_entries) made.emplace(entry.name, &entry);
  std::vector<ShowPicture> kept;
  for (const std::string& name : names) {
    ShowPicture picture;
    picture.name = name;
    const std::string title = catalogue.Value(kPicturesSection, name).value_or("");
    picture.kept_title = utf8 ? AnsiFromUtf8Closest(title) : title;
    const auto found = made.find(name);
    if (found == made.end()) {
      picture.foreign = true;
    } else {
      const ManifestEntry& entry = *found->second;
      // Foreign pictures skip this check, since no format is recorded for them.
      if (entry.format != format_key) {
        error = "the show's pictures were made as " + entry.format + ", not " + format_key +
                "; add with the same --size, padding and --colours";
        return {};
      }
      picture.source = {entry.source, entry.source, entry.source_bytes, entry.source_mtime_ns};
      picture.facts = {entry.date_taken, entry.description};
      picture.picture_bytes = entry.picture_bytes;
    }
    kept.push_back(std::move(picture));
  }
  return kept;
}
