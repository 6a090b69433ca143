// A photo library larger than one show, shown in turns: the list `cbmtool import` keeps beside
// the pictures when more photos are given than the saver's name list holds. The show is one
// selection of it; `cbmtool import --next` puts the next selection in place, going on from
// where the last one ended and starting again at the first photo after the last, so that every
// photo comes round before any comes twice.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

inline constexpr char kLibraryName[] = ".cbmtool-library";

struct PhotoLibrary {
  std::vector<std::string> options;  // the import's picture options, as command-line words
  std::vector<std::string> photos;   // absolute paths, in show order
  std::size_t next = 0;              // the first photo of the next selection
};

// The library of the text `bytes`; none when it is no library text.
std::optional<PhotoLibrary> ParseLibrary(const std::string& bytes);

// The text of `library`.
std::string LibraryText(const PhotoLibrary& library);

// The photos in the order the next selection takes them: from `next` to the last, then from
// the first.
std::vector<std::string> PhotosFromNext(const PhotoLibrary& library);
