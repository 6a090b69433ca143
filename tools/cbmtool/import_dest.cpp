#include "tools/cbmtool/import_dest.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>

#include "platform/charset.h"
#include "platform/machine_files.h"
#include "slideshow/picture_catalogue.h"

namespace {

constexpr char kDefaultDest[] = "pictures";
// The saver forms "<Dest>\curpic$.tmp" in a buffer of kPicturePathSize bytes.
constexpr std::size_t kLongestDest = kPicturePathSize - 1 - 12;

// The catalogue's "Dest" for the picture directory: "pictures" below the Windows directory by
// default, else the directory's absolute path (in UTF-8 as this machine names it; the saver
// finds it by the 8-bit text it reads as). Empty, with `error` set, for a directory the saver
// could not use: too long for its path buffer, or with characters its paths cannot carry.
std::string DestValue(const ImportOptions& options, std::string& error) {
  if (options.dest.empty()) return kDefaultDest;
  std::error_code failure;
  std::string dest =
      std::filesystem::weakly_canonical(std::filesystem::absolute(options.dest), failure).string();
  if (failure) dest = std::filesystem::absolute(options.dest).lexically_normal().string();
  while (dest.size() > 1 && dest.back() == '/') dest.pop_back();
  // Letters beyond ASCII are fine when the saver's 8-bit set holds them all ("Été").
  const std::string ansi = AnsiFromUtf8(dest);
  if (ansi.size() > kLongestDest) {
    error = "the saver takes a picture directory of at most " + std::to_string(kLongestDest) +
            " characters";
    return {};
  }
  const bool in_the_set = Utf8FromAnsi(ansi) == dest;
  const bool plain = std::none_of(ansi.begin(), ansi.end(), [](char c) {
    return c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  if (!in_the_set || !plain) {
    error =
        "the saver cannot name a directory with a backslash, a control character or a letter "
        "its 8-bit character set lacks";
    return {};
  }
  return dest;
}

// The catalogue's "Dest" as it stands; none without one.
std::optional<std::string> CatalogueDest() {
  const std::optional<std::string> bytes = ReadWholeFile(MapSystemPath(kCatalogueFile));
  if (!bytes) return std::nullopt;
  return ProfileText(*bytes).Value(kPathsSection, kPictureDirectoryKey);
}

}  // namespace

std::string ShowDest(const ImportOptions& options, std::string& error) {
  return options.next && options.dest.empty() ? CatalogueDest().value_or(kDefaultDest)
                                              : DestValue(options, error);
}
