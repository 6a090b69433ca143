// Where the platform keeps its own files on this machine: the Windows directory.
#pragma once

#include <string>

// The Windows directory in this machine's form, without a trailing slash: $KOVASHOW_WINDIR when
// set and not empty; else $XDG_CONFIG_HOME/kovashow when that is an absolute path; else
// ~/.config/kovashow. Created (owner-only) when it does not exist yet. Empty when there is no
// home directory or the directory cannot be created. Looked up afresh at every call, so a
// change of the environment takes effect at once.
std::string WindowsDirectoryPath();
