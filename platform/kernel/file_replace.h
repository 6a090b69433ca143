// Whole-file reads, and crash-safe whole-file writes, for the profile files and the tools.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The bytes of the regular file at `path` (a path of this machine, opened as OpenRegularFile
// opens it): the empty text when the file does not exist; none when it exists but cannot be
// read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// The bytes read from the open file `fd` up to its end, at most `most` of them; none (errno
// set) when a read fails.
std::optional<std::string> ReadFromDescriptor(int fd, std::size_t most);

// Replaces the file at `path` with `bytes` so that at every moment the file holds either its
// old or its new bytes: they are written to a new file beside it, flushed to the disk, and
// renamed into place. A new file is created owner-only (0600); an existing one keeps its
// permissions, and a symbolic link keeps pointing at the file it names, which is replaced.
// False, with the old file untouched and nothing left behind, when any step fails. Temporary
// files that an earlier write killed midway left beside it (untouched for a minute) are removed.
bool ReplaceWholeFile(const std::string& path, std::string_view bytes);

// As ReplaceWholeFile, but a symbolic link at `path` is replaced itself, never followed: for a
// program's own files in a folder others may write to.
bool ReplaceWholeFileNotFollowing(const std::string& path, std::string_view bytes);
