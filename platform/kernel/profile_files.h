// Profile files as the profile functions read them: parsed once and kept until the file changes,
// so that a tick that reads five values parses nothing, and a settings file that turns
// unreadable meanwhile (permissions, an I/O error, a network home gone) does not read as empty.
#pragma once

#include <memory>
#include <string>

#include "platform/kernel/profile_text.h"

// Files above this size are not read: a settings file holds a few kilobytes, a catalogue of
// many pictures with long titles some hundred, and a file that is a link to a device or grows
// without end must not take the process's memory.
inline constexpr std::size_t kProfileSizeLimit = 1024 * 1024;

enum class ProfileState {
  Read,        // the file's current text
  Missing,     // no such file in a directory that exists: the empty text
  Unreadable,  // it exists but could not be read (or is over the limit, or no regular file):
               // the text last read from it, or the empty text when none was
};

struct ProfileFile {
  ProfileState state;
  std::shared_ptr<const std::string> bytes;  // the file's bytes as they were read; never null
  std::shared_ptr<const ProfileText> text;   // the text parsed from them; never null
};

// Turns a file's bytes into the text that is parsed (for the reading of UTF-8 files in ANSI).
using ProfileDecoding = std::string (*)(const std::string& bytes);

// The profile at `path` (a path of this machine), its text parsed from decode(bytes). The
// parsed text is kept, keyed by the path, and used again (for the same decoding) while the
// file's stamp (profile_stamp.h: device, inode, size, modification and change times) stays the
// same; a file changed within the last two seconds is parsed again at each read, as a change
// made within the file system's timestamp granularity would not show. Safe to call from any
// thread.
ProfileFile ReadProfileFile(const std::string& path, ProfileDecoding decode);
