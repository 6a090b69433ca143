// Paths in the system's own form, mapped onto this machine.
//
//   "C:\PICS\harbour.cbm"  a drive letter: below that drive's root
//   "\curpic$.tmp"         a leading backslash: below the root of drive C, the current drive
//   "control.ini"          relative: below the Windows directory (the current directory)
//   "/home/me/pics/a.cbm"  a path of this machine (leading slash): taken as it stands
//
// A drive's root is the Windows directory, unless WIN.INI names another in section "Drives"
// ("C=/home/me/Pictures"; the value must be an absolute path of this machine). Backslashes
// and slashes both separate components; empty and "." components are dropped, and ".." never
// climbs above the drive root or the Windows directory, so a path in the system's form never
// reaches outside the places the user configured. Each component that exists is found without
// regard to case ("System.ini" finds "SYSTEM.INI"), and a file named in UTF-8 by the 8-bit
// text its name reads as in a UTF-8 profile file ("\xC9t\xE9" finds "Été"); one that does not
// exist keeps its spelling.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

// The path on this machine; empty for a null path or when the Windows directory is needed but
// not available.
std::string MapSystemPath(LPCSTR path);

// The entry of `directory` named `name` without regard to case (and by the 8-bit form of a
// UTF-8 name), as path components are found,
// that `accept` takes (given the entry's path): `name` as spelt when `accept` takes it, else
// the first entry of the listing whose name matches and that `accept` takes; none when no
// entry is taken.
std::optional<std::string> FindEntryIgnoringCase(const std::string& directory,
                                                 std::string_view name,
                                                 bool (*accept)(const std::string& path));
