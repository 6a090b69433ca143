// The title a picture gets in the catalogue.
#pragma once

#include <string>

#include "tools/cbmtool/import_options.h"
#include "tools/cbmtool/photo_conversion.h"

// The title of the photo `path` with `facts` as `source` asks: its file name without the
// extension, '_' and '-' as blanks; its description; its date taken ("2023-07-14 18:03"); or
// nothing. A description or date the photo lacks gives the name. The title is in the
// catalogue's 8-bit character set, on one line, at most 255 characters.
std::string ShowTitle(const std::string& path, const PhotoFacts& facts, TitleSource source);
