/*
 * Turns the words after "import" into an ImportOptions, and turns the picture-making part of one
 * back into words. ParseImportOptions walks the words once, left to right: sources are collected,
 * flags set a field, and an option's value goes to a small parser that checks it before storing
 * it, so a later option overrides an earlier one. The first bad word ends the walk with a message
 * and no options. Rules that concern several options at once wait until the walk is over, since
 * the words may come in any order.
 */
#include "tools/cbmtool/import_options.h"

#include <string_view>
#include <utility>

#include "tools/cbmtool/number_text.h"
#include "tools/cbmtool/photo_conversion.h"

// ReadCommandLine prints this for --help. The defaults it states are set elsewhere, in
// ImportOptions and SetPictureFormat, and have to be changed together with it. The extern
// declaration in the header is what lets other files link to this const array.
const char kImportUsage[] =
    "usage: cbmtool import [OPTIONS] PHOTO_OR_FOLDER...\n"
    "\n"
    "Makes the slide show of the Windows directory from photos (JPEG, PNG, WebP, TIFF, GIF,\n"
    "HEIC, AVIF, ...; folders are searched recursively): the pictures go to the picture\n"
    "directory, the list to kovashow.ini. Running it again with the same photos reuses the\n"
    "pictures already made and removes those it made that are no longer in the show.\n"
    "\n"
    "  --dest DIR           picture directory (default: pictures/ in the Windows directory)\n"
    "  --size WxH           fit every photo into W x H pixels, never enlarging (default: the\n"
    "                       primary display's size, else 1920x1080)\n"
    "  --no-pad             the bare photo; by default each photo is padded with black\n"
    "                       to the shape of W x H, so that stretched to a screen of that\n"
    "                       shape it keeps its own (--pad)\n"
    "  --colours true|256   24-bit pictures (default) or 256 colours, about a third the size\n"
    "  --titles name|exif|date|none\n"
    "                       name: the file name, '_' and '-' as blanks (default); exif: the\n"
    "                       photo's description, else the name; date: the date taken, else the\n"
    "                       name; none: no titles\n"
    "  --order name|date|shuffle[=SEED]\n"
    "                       by file name (default), by date taken then name, or shuffled\n"
    "  --next               with more photos than one show holds, the library of them is\n"
    "                       shown in turns: puts its next selection in place (no photos\n"
    "                       are given; the options they were imported with are kept, and\n"
    "                       the show's own directory); --next=daily does so only when the\n"
    "                       last selection is a day old, and says nothing otherwise\n"
    "  --add                add the photos to the show (after its pictures) instead of\n"
    "                       making a new one; the show's other options stay as they were\n"
    "  -j N                 photos converted at once (default: one per core)\n"
    "  -q, --quiet          no progress bar and no summary\n"
    "  -v, --verbose        also name each photo left out beyond the name list, not only\n"
    "                       their count\n"
    "\n"
    "exit codes: 0 every photo went in, 1 some were skipped or left out (each skipped one\n"
    "            named),\n"
    "            2 usage error, 3 the show could not be written\n";

namespace {

// Reads "WxH" by splitting at the first 'x': "1920x1080" gives 1920 and 1080, while "1920x1080x2"
// fails because "1080x2" is not wholly a number. ParseNumber accepts a minus sign, so the range
// check is what refuses "-5x10". The check also comes before the casts to int, and `options`
// changes only when both sides are good.
bool ParseSize(std::string_view text, ImportOptions& options) {
  const std::size_t x = text.find('x');
  long long width = 0;
  long long height = 0;
  if (x == std::string_view::npos || !ParseNumber(text.substr(0, x), width) ||
      !ParseNumber(text.substr(x + 1), height)) {
    return false;
  }
  if (width < 1 || height < 1 || width > kLargestPictureSide || height > kLargestPictureSide)
    return false;
  options.width = static_cast<int>(width);
  options.height = static_cast<int>(height);
  return true;
}

// The value named `text` among `names`; none when it is none of them.
template <typename Value, std::size_t N>
std::optional<Value> Named(std::string_view text,
                           const std::pair<std::string_view, Value> (&names)[N]) {
  for (const auto& [name, value] : names) {
    if (name == text) return value;
  }
  return std::nullopt;
}

// Takes "name", "date", "shuffle" or "shuffle=SEED". For "shuffle=42" the text after the 8
// characters of "shuffle=" is "42", so the seed is 42; "shuffle=" leaves nothing to read and is
// refused, as is a negative seed. Plain "shuffle" does not touch the seed, which stays empty
// unless an earlier word set it.
bool ParseOrder(std::string_view text, ImportOptions& options) {
  constexpr std::pair<std::string_view, ShowOrder> kOrders[] = {
      {"name", ShowOrder::kName}, {"date", ShowOrder::kDate}, {"shuffle", ShowOrder::kShuffle}};
  if (text.starts_with("shuffle=")) {
    long long seed = 0;
    if (!ParseNumber(text.substr(8), seed) || seed < 0) return false;
    options.order = ShowOrder::kShuffle;
    options.seed = static_cast<std::uint64_t>(seed);
    return true;
  }
  const std::optional<ShowOrder> order = Named(text, kOrders);
  if (order) options.order = *order;
  return order.has_value();
}

// An unknown word leaves the title source as it was and returns false, which the caller turns into
// its error message.
bool ParseTitles(std::string_view text, ImportOptions& options) {
  constexpr std::pair<std::string_view, TitleSource> kTitles[] = {{"name", TitleSource::kName},
                                                                  {"exif", TitleSource::kExif},
                                                                  {"date", TitleSource::kDate},
                                                                  {"none", TitleSource::kNone}};
  const std::optional<TitleSource> titles = Named(text, kTitles);
  if (titles) options.titles = *titles;
  return titles.has_value();
}

}  // namespace

// The result is either complete options or none with `error` set. Size and job count may still be
// 0 in good options, meaning not given; SetPictureFormat fills them in later. TakeNextSelection
// also calls this with words saved in the library, so a change to the accepted spellings affects
// libraries already written.
std::optional<ImportOptions> ParseImportOptions(const std::vector<std::string>& argv,
                                                std::string& error) {
  ImportOptions options;
  bool only_sources = false;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    const std::string& word = argv[i];
    // A lone "-" and an empty word count as sources. After "--" so does a word like "-x.jpg",
    // which is how a file with a leading dash can be named.
    if (only_sources || word.empty() || word[0] != '-' || word == "-") {
      options.sources.push_back(word);
      continue;
    }
    if (word == "--") {
      only_sources = true;
      continue;
    }
    if (word == "--pad" || word == "--no-pad") {
      options.pad = word == "--pad";
      continue;
    }
    if (word == "--add" || word == "--next" || word == "--next=daily") {
      (word == "--add" ? options.add : options.next) = true;
      // This runs for --add and plain --next too, so the last of the three words decides `daily`.
      options.daily = word == "--next=daily";
      continue;
    }
    if (word == "-q" || word == "--quiet") {
      options.quiet = true;
      continue;
    }
    if (word == "-v" || word == "--verbose") {
      options.verbose = true;
      continue;
    }
    // The options that take a value: "--name VALUE" or "--name=VALUE" ("-j N" or "-jN").
    std::string name = word;
    std::optional<std::string> value;
    // The split is at the first '=', so a value may hold another one: "--order=shuffle=7" gives
    // "--order" and "shuffle=7". Short options are not split this way; "-j8" gives "-j" and "8".
    if (const std::size_t equals = word.find('=');
        word.starts_with("--") && equals != std::string::npos) {
      name = word.substr(0, equals);
      value = word.substr(equals + 1);
    } else if (word.starts_with("-j") && word.size() > 2) {
      name = "-j";
      value = word.substr(2);
    }
    const bool takes_value = name == "--dest" || name == "--size" || name == "--colours" ||
                             name == "--titles" || name == "--order" || name == "-j" ||
                             name == "--jobs";
    // A flag given a value ends here too: "--pad=yes" has the name "--pad", which takes none, and
    // the message quotes the whole word.
    if (!takes_value) {
      error = "unknown option '" + word + "'";
      return std::nullopt;
    }
    if (!value) {
      if (i + 1 == argv.size()) {
        error = "option '" + name + "' needs a value";
        return std::nullopt;
      }
      // The next word is taken whatever it looks like, even with a leading dash, and the loop
      // moves past it so that it is not read again as a source.
      value = argv[++i];
    }
    bool good = true;
    if (name == "--dest") {
      options.dest = *value;
      good = !value->empty();
    } else if (name == "--size") {
      good = ParseSize(*value, options);
    } else if (name == "--colours") {
      good = *value == "true" || *value == "256";
      // Set even for a bad value, which does no harm because the check below then returns no
      // options at all.
      options.palette = *value == "256";
    } else if (name == "--titles") {
      good = ParseTitles(*value, options);
    } else if (name == "--order") {
      good = ParseOrder(*value, options);
    } else {
      long long jobs = 0;
      // 0 is refused because ImportOptions uses it for "one per core".
      good = ParseNumber(*value, jobs) && jobs >= 1 && jobs <= kMostJobs;
      options.jobs = static_cast<int>(jobs);
    }
    if (!good) {
      error = "invalid value '" + *value + "' for " + name;
      return std::nullopt;
    }
  }
  // --next is the one case without sources: its photos come from the library. The check after this
  // one refuses the opposite, --next together with photos or --add.
  if (options.sources.empty() && !options.next) {
    error = "no photo or folder given";
    return std::nullopt;
  }
  if (options.next && (!options.sources.empty() || options.add)) {
    error = "--next takes no photos: it shows the next photos of the library";
    return std::nullopt;
  }
  return options;
}

// The words read back through ParseImportOptions to the same four settings: a padded 24-bit show
// titled by file name gives --size 1920x1080 --pad --colours true --titles name. Call it only once
// the size is known, after SetPictureFormat, because "0x0" would be refused when read back. Both
// choices of a flag are written out, so the result does not lean on the defaults.
std::vector<std::string> PictureOptionWords(const ImportOptions& options) {
  const char* titles = options.titles == TitleSource::kExif   ? "exif"
                       : options.titles == TitleSource::kDate ? "date"
                       : options.titles == TitleSource::kNone ? "none"
                                                              : "name";
  return {"--size",     std::to_string(options.width) + "x" + std::to_string(options.height),
          options.pad ? "--pad" : "--no-pad",
          "--colours",  options.palette ? "256" : "true",
          "--titles",   titles};
}
