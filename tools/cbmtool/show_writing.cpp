/*
 * Swaps the show on disk in steps arranged around one point, the replacement of the catalogue. Up
 * to then old pictures stay and a failure clears the temporary files; only afterwards are dropped
 * pictures deleted. WriteShow drives the steps, while CatalogueText builds the new catalogue from
 * the old bytes. Pictures must be named beforehand, since the name serves as file name, catalogue
 * key and manifest entry.
 */
#include "tools/cbmtool/show_writing.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/charset.h"
#include "platform/machine_files.h"
#include "slideshow/picture_catalogue.h"
#include "tools/cbmtool/show_titles.h"
#include "tools/cbmtool/tool_message.h"

namespace {

// Best effort: a directory that cannot be opened or flushed does not stop the import.
void SyncDirectory(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The catalogue with the new show, its other lines kept. The titles are in the file's own form:
// ANSI, or UTF-8 in a file that reads as UTF-8 (and in one whose ANSI titles would happen to
// read as UTF-8), so that the saver reads them as given.
std::string CatalogueText(const std::string& old_bytes, const std::string& dest,
                          const std::vector<ShowPicture>& show, TitleSource titles) {
  std::vector<std::string> texts;
  for (const ShowPicture& picture : show) {
    if (!picture.kept_title) texts.push_back(TitleText(picture.source.path, picture.facts, titles));
  }
  const std::vector<std::string> new_titles = CatalogueTitles(texts);
  std::vector<std::string> ansi_titles;
  // `next` advances only at pictures without a kept title, matching how `texts` was filled.
  for (std::size_t i = 0, next = 0; i < show.size(); ++i)
    ansi_titles.push_back(show[i].kept_title ? *show[i].kept_title : new_titles[next++]);
  const auto compose = [&](bool utf8) {
    ProfileText catalogue(old_bytes);  // keeps a byte-order mark as it was
    // Clears the keys of pictures no longer in the show, which setting the new ones would leave
    // behind.
    catalogue.DeleteSection(kPicturesSection);
    catalogue.SetValue(kPathsSection, kPictureDirectoryKey, dest);
    for (std::size_t i = 0; i < show.size(); ++i) {
      const std::string& title = ansi_titles[i];
      catalogue.SetValue(kPicturesSection, show[i].name, utf8 ? Utf8FromAnsi(title) : title);
    }
    return catalogue.Bytes();
  };
  const bool utf8 = ReadsAsUtf8(old_bytes);
  std::string text = compose(utf8);
  // The ANSI title "Ã©" is the bytes C3 A9, which also spell "é" in UTF-8; a file that reads that
  // way is composed again with UTF-8 titles.
  return !utf8 && ReadsAsUtf8(text) ? compose(true) : text;
}

ManifestEntry EntryOf(const ShowPicture& picture, const std::string& format) {
  return {picture.name,
          picture.picture_bytes,
          picture.source.path,
          picture.source.bytes,
          picture.source.mtime_ns,
          format,
          picture.facts.date_taken,
          picture.facts.description};
}

}  // namespace

int WriteShow(const ShowPlace& place, const std::vector<ShowPicture>& show,
              const std::vector<ManifestEntry>& old_entries, const std::string& format_key,
              TitleSource titles, const std::set<std::string>& lingering, std::size_t& removed) {
  std::vector<ManifestEntry> entries;
  std::set<std::string> in_show;
  for (const ShowPicture& picture : show) {
    // Deletion goes by manifest entries, so leaving foreign pictures out keeps a later import from
    // removing their files.
    if (!picture.foreign) entries.push_back(EntryOf(picture, format_key));
    in_show.insert(picture.name);
  }
  // With A and C in the show and A and B made before, this becomes A, C, B; `entries` ends as A, C
  // once B is deleted.
  std::vector<ManifestEntry> all_made = entries;
  for (const ManifestEntry& entry : old_entries) {
    if (in_show.count(entry.name) == 0) all_made.push_back(entry);
  }
  // A failure before the catalogue is replaced removes the temporary files still left.
  const auto fail_before_catalogue = [&](const std::string& what) {
    const std::string reason = CannotWrite();  // before the cleanup can change errno
    RemoveStaleTemporaries(place.directory);
    return Fail(kNotWritten, what, reason);
  };
  if (!ReplaceWholeFileNotFollowing(place.manifest_path, ManifestText(all_made))) {
    return fail_before_catalogue(place.manifest_path);
  }
  for (const ShowPicture& picture : show) {
    // No temporary file means there is nothing to move into place.
    if (picture.temporary.empty()) continue;
    const std::string path = PicturePath(place.directory, picture.name);
    if (rename(picture.temporary.c_str(), path.c_str()) != 0) return fail_before_catalogue(path);
  }
  // Flushes the renames before the catalogue names these files, so a power loss is less likely to
  // leave it pointing at missing pictures.
  SyncDirectory(place.directory);
  if (!ReplaceWholeFile(place.catalogue_path,
                        CatalogueText(place.old_catalogue, place.dest, show, titles))) {
    // Every temporary file has been renamed by now, so no cleanup is needed.
    return Fail(kNotWritten, place.catalogue_path, CannotWrite());
  }
  for (const ManifestEntry& entry : old_entries) {
    if (in_show.count(entry.name) != 0) continue;
    if (lingering.count(entry.name) != 0) {
      entries.push_back(entry);
      continue;
    }
    if (unlink(PicturePath(place.directory, entry.name).c_str()) == 0) ++removed;
  }
  // Equal sizes mean no old entry was dropped, so the manifest on disk is already right.
  if (all_made.size() != entries.size())
    ReplaceWholeFileNotFollowing(place.manifest_path, ManifestText(entries));
  return 0;
}
