/*
 * Keeps the list of picture names and a cursor into it, and turns the name at the cursor into a
 * loaded bitmap by way of a temporary file. The list must be read before the first load. Loading
 * leaves the cursor in place, and the caller moves it on only after drawing, so a failed load
 * meets the same name again.
 */
#include "slideshow/picture_catalogue.h"

#include <utility>

#include "codec/picture_file.h"
#include "common/shared_values.h"
#include "platform/kernel.h"
#include "slideshow/first_picture_refresh.h"
#include "slideshow/oversized_pictures.h"
#include "slideshow/picture_preparation.h"

char PictureNames[kPictureNamesSize] = {};
char* PictureCursor = PictureNames;
PackedDib CurrentPicture = nullptr;

namespace {

constexpr char kPicturePathFormat[] = "%s\\%s.cbm";
constexpr char kTemporaryPathFormat[] = "%s\\curpic$.tmp";
constexpr int kPicturePathExtraChars = 5;     // "\" and ".cbm"
constexpr int kTemporaryPathExtraChars = 12;  // "\curpic$.tmp"

// Whether a LoadNextPicture has run since the list was read.
bool first_picture_loaded = false;

// The name the next LoadNextPicture loads from `cursor` in `names`.
char* NameToLoad(char* names, char* cursor) { return *cursor == '\0' ? names : cursor; }

// "<Dest>\<name>.cbm", or empty when it would not fit.
std::string PicturePathOf(const char* name) {
  // Local buffers keep a preparation from overwriting SharedTextBuffer, which loading and drawing
  // use.
  char picture_path[kSharedTextBufferSize];
  char temporary_path[kPicturePathSize];
  return FormPicturePaths(name, picture_path, temporary_path) ? picture_path : "";
}

void PrepareName(const char* name) {
  const std::string path = PicturePathOf(name);
  if (!path.empty() && !RefusedAsTooLarge(path.c_str())) PreparePictureFile(path.c_str());
}

}  // namespace

void ReadPictureDirectory(char (&directory)[kPicturePathSize]) {
  GetPrivateProfileString(kPathsSection, kPictureDirectoryKey, "", directory, kPicturePathSize,
                          kCatalogueFile);
}

bool FormPicturePaths(const char* name, char (&picture_path)[kSharedTextBufferSize],
                      char (&temporary_path)[kPicturePathSize]) {
  char directory[kPicturePathSize];
  ReadPictureDirectory(directory);
  const int directory_length = lstrlen(directory);
  // wsprintf is given no buffer size, so the lengths are checked first. The strict "<" leaves room
  // for the NUL: 131 + 12 = 143 fits in 144, while 132 + 12 = 144 does not.
  const bool fits = directory_length + kTemporaryPathExtraChars < kPicturePathSize &&
                    directory_length + kPicturePathExtraChars + lstrlen(name) <
                        kSharedTextBufferSize;
  if (!fits) return false;
  wsprintf(picture_path, kPicturePathFormat, directory, name);
  wsprintf(temporary_path, kTemporaryPathFormat, directory);
  return true;
}

void ReadPictureNames() {
  // A null key asks for all key names of the section instead of one value.
  GetPrivateProfileString(kPicturesSection, nullptr, "", PictureNames, kPictureNamesSize,
                          kCatalogueFile);
  PictureCursor = PictureNames;
  first_picture_loaded = false;
}

PackedDib LoadNextPicture() {
  if (CurrentPicture != nullptr) {
    FreePackedDib(CurrentPicture);
    // Cleared at once, because the early returns below would otherwise leave a freed pointer for
    // the next load or the window's end to free again.
    CurrentPicture = nullptr;
  }
  PictureCursor = NameToLoad(PictureNames, PictureCursor);
  const bool first_of_run = !first_picture_loaded;
  first_picture_loaded = true;

  // Taken before any early return, so each load uses up the pending preparation, waiting for its
  // worker if need be.
  std::unique_ptr<PreparedUnpack> prepared = TakePreparedPicture();
  char temporary_path[kPicturePathSize];
  if (!FormPicturePaths(PictureCursor, SharedTextBuffer, temporary_path)) return nullptr;

  if (RefusedAsTooLarge(SharedTextBuffer)) return nullptr;
  // Whatever the unpack answers, the temporary file is loaded: when the picture file is missing
  // it still holds the picture unpacked before, which is then shown again.
  UnpackPictureFile(SharedTextBuffer, temporary_path, prepared.get());
  CurrentPicture = LoadBitmapFile(temporary_path);
  NoteLoadOutcome(SharedTextBuffer, CurrentPicture != nullptr);
  // The unpack only borrowed `prepared`, so ownership can still be handed on here.
  if (first_of_run && PictureCursor == PictureNames) KeepFirstPictureUnpack(std::move(prepared));
  return CurrentPicture;
}

void PrepareNextPicture() { PrepareName(NameToLoad(PictureNames, PictureCursor)); }

void PrepareFirstPicture() {
  const std::string path = FirstPicturePath();
  if (!path.empty()) PreparePictureFile(path.c_str());
}

std::string FirstPicturePath() {
  char names[kPictureNamesSize];
  GetPrivateProfileString(kPicturesSection, nullptr, "", names, kPictureNamesSize,
                          kCatalogueFile);
  // The list read as a plain string ends at its first NUL, which leaves just the first name.
  return PicturePathOf(names);
}

void AdvancePictureCursor() {
  if (*PictureCursor == '\0') return;
  // With "sea\0sky\0\0" the cursor goes from 0 to 4, then to 8, the final NUL, where it stays
  // until a load wraps it.
  PictureCursor += lstrlen(PictureCursor) + 1;
}
