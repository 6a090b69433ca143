// The picture catalogue "kovashow.ini" and the slide show's place in it. Section "Pictures"
// lists the pictures by name (its keys, in file order, are the show's order; each value is the
// picture's title); key "Dest" of section "Paths" names the directory of the ".cbm" files,
// which also receives the temporary bitmap file "curpic$.tmp". The catalogue is only read.
#pragma once

#include "platform/types.h"
#include "shell/shared_values.h"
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

// Reads "Dest" of section "Paths" (default: empty) into `directory`.
void ReadPictureDirectory(char (&directory)[kPicturePathSize]);

// Forms "<directory>\<name>.cbm" in `picture_path` and "<directory>\curpic$.tmp" in
// `temporary_path`; false, with neither written, when either would not fit its buffer.
bool FormPicturePaths(LPCSTR directory, LPCSTR name, char (&picture_path)[kSharedTextBufferSize],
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
PackedDib LoadNextPicture();

// Moves the cursor past the current name and its NUL. On the end of the list (or an empty
// list) it stays, so it never leaves PictureNames.
void AdvancePictureCursor();
