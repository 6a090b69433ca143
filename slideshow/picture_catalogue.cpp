#include "slideshow/picture_catalogue.h"

#include "codec/picture_file.h"
#include "platform/kernel.h"
#include "shell/shared_values.h"

char PictureNames[kPictureNamesSize] = {};
char* PictureCursor = PictureNames;
PackedDib CurrentPicture = nullptr;

namespace {

constexpr char kPicturePathFormat[] = "%s\\%s.cbm";
constexpr char kTemporaryPathFormat[] = "%s\\curpic$.tmp";
constexpr int kPicturePathExtraChars = 5;     // "\" and ".cbm"
constexpr int kTemporaryPathExtraChars = 12;  // "\curpic$.tmp"

}  // namespace

void ReadPictureNames() {
  GetPrivateProfileString(kPicturesSection, nullptr, "", PictureNames, kPictureNamesSize,
                          kCatalogueFile);
  PictureCursor = PictureNames;
}

void ReadPictureDirectory(char (&directory)[kPicturePathSize]) {
  GetPrivateProfileString(kPathsSection, kPictureDirectoryKey, "", directory, kPicturePathSize,
                          kCatalogueFile);
}

bool FormPicturePaths(LPCSTR directory, LPCSTR name, char (&picture_path)[kSharedTextBufferSize],
                      char (&temporary_path)[kPicturePathSize]) {
  const int directory_length = lstrlen(directory);
  const bool fits = directory_length + kTemporaryPathExtraChars < kPicturePathSize &&
                    directory_length + kPicturePathExtraChars + lstrlen(name) <
                        kSharedTextBufferSize;
  if (!fits) return false;
  wsprintf(picture_path, kPicturePathFormat, directory, name);
  wsprintf(temporary_path, kTemporaryPathFormat, directory);
  return true;
}

PackedDib LoadNextPicture() {
  if (CurrentPicture != nullptr) {
    FreePackedDib(CurrentPicture);
    CurrentPicture = nullptr;
  }
  if (*PictureCursor == '\0') PictureCursor = PictureNames;

  char directory[kPicturePathSize];
  ReadPictureDirectory(directory);
  char temporary_path[kPicturePathSize];
  if (!FormPicturePaths(directory, PictureCursor, SharedTextBuffer, temporary_path)) {
    return nullptr;
  }

  // Whatever the unpack answers, the temporary file is loaded: when the picture file is missing
  // it still holds the picture unpacked before, which is then shown again.
  UnpackPictureFile(SharedTextBuffer, temporary_path);
  CurrentPicture = LoadBitmapFile(temporary_path);
  return CurrentPicture;
}

void AdvancePictureCursor() {
  if (*PictureCursor == '\0') return;
  PictureCursor += lstrlen(PictureCursor) + 1;
}
