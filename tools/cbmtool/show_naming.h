// The names of a show's pictures: those no new picture may take, the new ones given, and how
// many the saver's name list holds.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "tools/cbmtool/import_manifest.h"
#include "tools/cbmtool/import_show.h"

// The names no new picture may take: every name the old show, the manifest or a file of the
// directory holds, so that nothing the old catalogue names changes before the new catalogue is
// in place. Read once: the import's own temporary files, the only files it adds before the
// pictures are named, cannot clash with a picture's name.
std::set<std::string> TakenNames(const ShowPlace& place,
                                 const std::vector<ManifestEntry>& old_entries);

// Names the new pictures of `show`, with names neither `taken` nor held by the show.
void NamePictures(std::vector<ShowPicture>& show, std::set<std::string> taken);

// How many of the named pictures of `show`, from the first, the saver's name list holds.
std::size_t PicturesThatFit(const std::vector<ShowPicture>& show);

// Takes the pictures whose names the saver's name list cannot hold out of `show` (their
// temporary files removed) and gives them, in order.
std::vector<ShowPicture> BeyondTheNameList(std::vector<ShowPicture>& show);
