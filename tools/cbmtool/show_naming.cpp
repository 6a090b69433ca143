/*
 * Collects the names already in use, gives free ones to unnamed pictures, and cuts a show down to
 * what the saver's name list holds. NamePictures has to run before the two fitting functions,
 * because they measure the names themselves. Existing names are left as they are.
 */
#include "tools/cbmtool/show_naming.h"

#include <dirent.h>
#include <unistd.h>

#include <iterator>

#include "platform/machine_files.h"
#include "slideshow/picture_catalogue.h"
#include "tools/cbmtool/picture_names.h"

namespace {

// The file names in `directory`, for names that must not be given.
std::set<std::string> FileStems(const std::string& directory) {
  std::set<std::string> stems;
  if (DIR* listing = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(listing)) {
      std::string name = entry->d_name;
      // Only the last extension goes: "a.b.bmp" gives "a.b", while a name whose only dot comes
      // first stays whole.
      if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.resize(dot);
      stems.insert(name);
    }
    closedir(listing);
  }
  return stems;
}

}  // namespace

std::set<std::string> TakenNames(const ShowPlace& place,
                                 const std::vector<ManifestEntry>& old_entries) {
  std::set<std::string> taken = FileStems(place.directory);
  for (const ManifestEntry& entry : old_entries) taken.insert(entry.name);
  for (const std::string& key : ProfileText(place.old_catalogue).KeyNames(kPicturesSection))
    taken.insert(key);
  return taken;
}

void NamePictures(std::vector<ShowPicture>& show, std::set<std::string> taken) {
  // Names already held go in before the first new one is drawn, so an early picture cannot take
  // the name of a later one.
  for (const ShowPicture& picture : show) taken.insert(picture.name);
  PictureNamer namer(taken);
  for (ShowPicture& picture : show) {
    if (picture.name.empty()) picture.name = namer.Next();
  }
}

std::size_t PicturesThatFit(const std::vector<ShowPicture>& show) {
  std::vector<std::string> names;
  for (const ShowPicture& picture : show) names.push_back(picture.name);
  return KeyNamesThatFit(names, kPictureNamesSize);
}

std::vector<ShowPicture> BeyondTheNameList(std::vector<ShowPicture>& show) {
  const std::size_t fitting = PicturesThatFit(show);
  // With five pictures of which three fit, the last two move here and `show` shrinks to three.
  std::vector<ShowPicture> beyond(
      std::make_move_iterator(show.begin() + static_cast<std::ptrdiff_t>(fitting)),
      std::make_move_iterator(show.end()));
  show.resize(fitting);
  for (const ShowPicture& picture : beyond) {
    if (!picture.temporary.empty()) unlink(picture.temporary.c_str());
  }
  return beyond;
}
