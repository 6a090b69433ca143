// The one way the platform opens a file of this machine. A picture folder or a settings
// directory may hold anything another user or program put there: a FIFO or a device named like
// one of our files must not block the caller in open() (the saver holds the screen and input
// meanwhile), and a write must not follow a link planted in a shared folder onto another file of
// the user's.
#pragma once

#include <string>

enum class FileAccess {
  Read,       // an existing file, read only; a symbolic link is followed
  Write,      // write only; created (0600) when missing, emptied otherwise; never through a link
  CreateNew,  // write only; a new file (0600), never an existing one or a link
  Update,     // read and write an existing file, kept as it is; never through a link
  Overwrite,  // write only; created (0600) when missing, else kept as it is for the writer to
              // write over and cut to its new length; never through a link
};

// Opens `path` (a path of this machine) without blocking, and keeps the descriptor only when it
// names a regular file; the descriptor is then blocking again and close-on-exec. -1 with errno
// set when it cannot be opened: ELOOP for a link where links are not followed, EISDIR for a
// directory, EINVAL for any other file that is not a regular one. A file opened for Write is
// emptied only once it is known to be a regular file.
int OpenRegularFile(const std::string& path, FileAccess access);
