// The platform's files as this machine holds them, for code that works beside the 16-bit calls:
// the slide show's worker thread (a path mapped on the module's thread, opened on another) and
// the tools that write the saver's catalogue as the platform reads it. Each header named here
// states its own contract.
#pragma once

#include "platform/kernel/file_open.h"          // OpenRegularFile
#include "platform/kernel/file_replace.h"       // ReadWholeFile, ReplaceWholeFile(NotFollowing)
#include "platform/kernel/key_list.h"           // KeyNamesThatFit
#include "platform/kernel/path_mapping.h"       // MapSystemPath, FindEntryIgnoringCase
#include "platform/kernel/profile_text.h"       // ProfileText
#include "platform/kernel/windows_directory.h"  // WindowsDirectoryPath
