/*
 * Works out the photo library to keep after an import, or none when there is nothing to record.
 * Adding appends new paths to the existing library, showing the next photos moves its position,
 * and otherwise a library is made only when some photos did not fit.
 */
#include "tools/cbmtool/show_library.h"

#include <algorithm>
#include <set>
#include <string>

std::optional<PhotoLibrary> LibraryAfter(const ImportOptions& options,
                                         const std::optional<PhotoLibrary>& library,
                                         const std::vector<ShowPicture>& show,
                                         const std::vector<ShowPicture>& beyond,
                                         std::size_t kept) {
  if (options.add) {
    if (!library) return std::nullopt;
    PhotoLibrary grown = *library;
    std::set<std::string> held(grown.photos.begin(), grown.photos.end());
    for (const auto* part : {&show, &beyond}) {
      // The first `kept` pictures of the show are passed over; `held` drops repeated paths.
      for (std::size_t i = part == &show ? kept : 0; i < part->size(); ++i) {
        const std::string& path = (*part)[i].source.path;
        if (held.insert(path).second) grown.photos.push_back(path);
      }
    }
    return grown;
  }
  if (options.next && library) {
    PhotoLibrary turned = *library;
    const std::vector<std::string> order = PhotosFromNext(*library);
    const auto last = std::find(order.begin(), order.end(), show.back().source.path);
    const std::size_t taken = last == order.end()
                                  ? show.size()
                                  : static_cast<std::size_t>(last - order.begin()) + 1;
    // Wraps round at the end: with 10 photos, next 8 and the last one shown third in order, it
    // becomes (8 + 3) % 10 = 1.
    turned.next = (library->next + taken) % library->photos.size();
    return turned;
  }
  if (beyond.empty()) return std::nullopt;
  PhotoLibrary made;
  made.options = PictureOptionWords(options);
  for (const auto* part : {&show, &beyond}) {
    for (const ShowPicture& picture : *part) made.photos.push_back(picture.source.path);
  }
  made.next = show.size() % made.photos.size();
  return made;
}
