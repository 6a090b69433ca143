// The picture catalogue "kovashow.ini" and the slide show's place in it. Section "Pictures"
// lists the pictures by name (its keys, in file order, are the show's order; each value is the
// picture's title); key "Dest" of section "Paths" names the directory of the ".cbm" files,
// which also receives the temporary bitmap file "curpic$.tmp". The catalogue is only read.
#pragma once

#include <string>

#include "common/shared_values.h"
#include "platform/types.h"
#include "slideshow/bitmap_file.h"

inline constexpr char kCatalogueFile[] = "kovashow.ini";
inline constexpr char kPicturesSection[] = "Pictures";
inline constexpr char kPathsSection[] = "Paths";
inline constexpr char kPictureDirectoryKey[] = "Dest";

inline constexpr int kPictureNamesSize = 900;
// The buffers of the picture directory and of the temporary file's path.
inline constexpr int kPicturePathSize = 144;

// The key names of section "Pictures", each ending in a NUL, the list ending in a second NUL;
// only the names that fit whole.
extern char PictureNames[kPictureNamesSize];
// The name of the next picture to load: the first character of a name in PictureNames, or the
// NUL that ends the list.
extern char* PictureCursor;
// The picture loaded last, or null; owned here and freed by the next LoadNextPicture (and by
// the saver window when it is destroyed).
extern PackedDib CurrentPicture;

// Reads the list of names and puts the cursor on the first.
void ReadPictureNames();

// The catalogue's picture directory, "Dest" (default: empty), as it reads now.
void ReadPictureDirectory(char (&directory)[kPicturePathSize]);

// Forms "<Dest>\<name>.cbm" in `picture_path` and "<Dest>\curpic$.tmp" in `temporary_path`,
// "Dest" read from the catalogue now (default: empty); false, with neither written, when either
// would not fit its buffer.
bool FormPicturePaths(const char* name, char (&picture_path)[kSharedTextBufferSize],
                      char (&temporary_path)[kPicturePathSize]);

// Frees CurrentPicture, wraps the cursor to the first name when it stands on the end of the
// list, unpacks "<Dest>\<name>.cbm" into "<Dest>\curpic$.tmp" (the picture path formed in
// SharedTextBuffer) and loads that file. Returns the new CurrentPicture, or null. The cursor
// stays on the name.
//
// A path that does not fit its buffer (a directory of more than 131 characters, or directory
// and name together longer than SharedTextBuffer holds) is never written cut short: nothing is
// unpacked, the load fails, and the show goes on as after any failed load (the same name is
// tried again at the next tick).
//
// The unpack is the one prepared since the last tick when that was of this very file, unchanged
// (see picture_preparation.h); the result is the same either way. The first picture's prepared
// unpack, when it did not come from the picture cache, is kept there for the next saver
// (first_picture_refresh.h).
PackedDib LoadNextPicture();

// Starts preparing the picture the next LoadNextPicture will load: the name at the cursor (the
// first name when the cursor stands on the end of the list), in the directory the catalogue
// names now. Called after every tick, successful or not (a failed load tries the same name
// again).
void PrepareNextPicture();

// Starts preparing the first picture of the catalogue before the saver window exists (the
// screen may still be starting); reads the catalogue but changes no module-level state.
void PrepareFirstPicture();

// The path of the catalogue's first picture as it reads now ("<Dest>\<name>.cbm", the list
// read afresh); empty when it would not fit. Changes no module-level state.
std::string FirstPicturePath();

// Moves the cursor past the current name and its NUL. On the end of the list (or an empty
// list) it stays, so it never leaves PictureNames.
void AdvancePictureCursor();
