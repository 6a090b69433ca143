// The title a picture gets in the catalogue.
#pragma once

#include <string>
#include <vector>

#include "tools/cbmtool/import_options.h"
#include "tools/cbmtool/photo_conversion.h"

// The title text of the photo `path` with `facts` as `source` asks, as the photo gives it
// (UTF-8 as a rule): its file name without the extension, '_' and '-' as blanks; its
// description; its date taken ("2023-07-14 18:03"); or nothing. A description or date the
// photo lacks gives the name.
std::string TitleText(const std::string& path, const PhotoFacts& facts, TitleSource source);

// The titles of `texts` as the catalogue holds them: in its 8-bit character set (letters it
// lacks spelt in Latin letters by the photo worker; by their closest plain letters when no
// worker runs), each on one line of at most 255 characters.
std::vector<std::string> CatalogueTitles(const std::vector<std::string>& texts);
