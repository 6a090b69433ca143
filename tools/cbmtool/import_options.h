// The command line of `cbmtool import`: what to read, how to make the pictures, where to put
// them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class TitleSource { kName, kExif, kDate, kNone };
enum class ShowOrder { kName, kDate, kShuffle };

struct ImportOptions {
  std::vector<std::string> sources;  // photos and folders, as given
  std::string dest;                  // picture directory of this machine; empty: <windir>/pictures
  int width = 0;                     // 0 until --size or the display gives it
  int height = 0;
  bool pad = true;       // --no-pad: the bare photo
  bool palette = false;  // --colours 256
  TitleSource titles = TitleSource::kName;
  ShowOrder order = ShowOrder::kName;
  std::optional<std::uint64_t> seed;  // --order shuffle=SEED
  int jobs = 0;                       // 0: one per core
  bool quiet = false;
  bool add = false;  // --add: the photos join the show instead of replacing it
  bool next = false;   // --next: the library's next selection (photo_library.h)
  bool daily = false;  // --next=daily: only when the last turn is a day old, silently otherwise
  bool verbose = false;  // every photo left out beyond the name list named
};

// The options of `argv` (the words after "import"), or none with `error` set to say why.
std::optional<ImportOptions> ParseImportOptions(const std::vector<std::string>& argv,
                                                std::string& error);

// The options that make the pictures (size, padding, colours, titles) as command-line words,
// for the library's next selections to be made alike.
std::vector<std::string> PictureOptionWords(const ImportOptions& options);

// The help text of `cbmtool import`.
extern const char kImportUsage[];
