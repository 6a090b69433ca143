// The files cbmtool keeps beside the pictures (the import's manifest and lock), in a folder
// others may write to: read and written without following symbolic links, so that a link
// planted under one of their names never leads a write onto another file.
#pragma once

#include <string>

// The bytes of the own file at `path`; empty when it is missing, a link or no regular file.
std::string ReadOwnFile(const std::string& path);

// The own file at `path` open for writing, created (0600) when missing; -1 with `error` saying
// why when it cannot be.
int OpenOwnFile(const std::string& path, std::string& error);
