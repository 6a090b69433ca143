/*
 * Prints one line to standard error if the catalogue's first name is empty, and otherwise does
 * nothing.
 */
#include "slideshow/empty_show_notice.h"

#include <cstdio>

#include "platform/kernel.h"
#include "slideshow/picture_catalogue.h"

void SayWhenTheShowIsEmpty() {
  if (PictureNames[0] != '\0') return;
  char directory[1024];
  // A result of 1024 or more is the size needed, not a length written, so the buffer is emptied
  // before printing.
  if (GetWindowsDirectory(directory, sizeof directory) >= sizeof directory) directory[0] = '\0';
  std::fprintf(stderr,
               "kovashow: %s/%s lists no pictures; the screen stays black (make a show with "
               "'cbmtool import PHOTO_FOLDER')\n",
               directory, kCatalogueFile);
}
