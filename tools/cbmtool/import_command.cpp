#include "tools/cbmtool/import_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <utility>

#include "platform/machine_files.h"
#include "slideshow/picture_catalogue.h"
#include "tools/cbmtool/import_interruption.h"
#include "tools/cbmtool/import_lock.h"
#include "tools/cbmtool/import_run.h"
#include "tools/cbmtool/import_setup.h"
#include "tools/cbmtool/kept_show.h"
#include "tools/cbmtool/photo_sources.h"
#include "tools/cbmtool/show_conversion.h"
#include "tools/cbmtool/show_library.h"
#include "tools/cbmtool/show_naming.h"
#include "tools/cbmtool/show_order.h"
#include "tools/cbmtool/show_writing.h"
#include "tools/cbmtool/tool_message.h"

namespace {

// The photos asked for, each a picture of the show to be: the one made before in the same
// format when neither it nor its photo changed since, else a new one to make into a temporary
// file. Photos that cannot be read are named and left out.
std::vector<ShowPicture> Candidates(ImportRun& run) {
  const std::string& directory = run.place.directory;
  std::vector<SourceProblem> problems;
  const std::vector<PhotoSource> sources =
      FindPhotoSources(run.options.sources, directory, problems);
  run.left_out = !problems.empty();
  for (const SourceProblem& problem : problems) Note(problem.display, problem.reason);

  // Photos made before in the same format whose picture is still whole.
  std::map<std::string, const ManifestEntry*> reusable;
  for (const ManifestEntry& entry : run.old_entries) {
    if (entry.format == run.format_key &&
        FileBytes(PicturePath(directory, entry.name)) == entry.picture_bytes) {
      reusable.emplace(entry.source, &entry);
    }
  }
  std::vector<ShowPicture> candidates;
  for (const PhotoSource& source : sources) {
    ShowPicture picture;
    picture.source = source;
    const auto found = reusable.find(source.path);
    if (found != reusable.end() && found->second->source_bytes == source.bytes &&
        found->second->source_mtime_ns == source.mtime_ns) {
      picture.name = found->second->name;
      picture.picture_bytes = found->second->picture_bytes;
      picture.facts = {found->second->date_taken, found->second->description};
    } else {
      picture.temporary = directory + "/" + kTemporaryPrefix + std::to_string(candidates.size());
    }
    candidates.push_back(std::move(picture));
  }
  return candidates;
}

// --add: the show's pictures first, as they are; the photos it holds already are not added.
Ending PutKeptShowFirst(ImportRun& run, std::vector<ShowPicture>& candidates) {
  std::string error;
  std::vector<ShowPicture> kept = KeptShow(run.place, run.old_entries, run.format_key, error);
  if (!error.empty()) return Fail(kUsage, "import --add", error);
  std::set<std::string> in_show;
  for (const ShowPicture& picture : kept) in_show.insert(picture.source.path);
  std::erase_if(candidates,
                [&](const ShowPicture& p) { return in_show.count(p.source.path) != 0; });
  run.kept_count = kept.size();
  candidates.insert(candidates.begin(), std::make_move_iterator(kept.begin()),
                    std::make_move_iterator(kept.end()));
  return std::nullopt;
}

// The order by name or shuffled is known before any conversion, and then only the photos that
// the name list can hold are converted. The order by date needs every photo's date, so all
// are converted first.
Ending OrderCandidates(ImportRun& run, std::vector<ShowPicture>& candidates) {
  const ImportOptions& options = run.options;
  run.seed = options.seed.value_or(std::random_device{}());
  // The library's selections keep its order.
  run.ordered_first = options.next || options.order != ShowOrder::kDate;
  if (run.ordered_first && !options.next) OrderShow(candidates, options, run.seed);
  if (options.add) return PutKeptShowFirst(run, candidates);
  return std::nullopt;
}

// A signal from now on removes the new picture files of `candidates`.
void RemoveTemporariesOnSignals(const std::vector<ShowPicture>& candidates) {
  std::vector<std::string> temporaries;
  for (const ShowPicture& picture : candidates)
    if (!picture.temporary.empty()) temporaries.push_back(picture.temporary);
  EndImportCleanlyOnSignals(std::move(temporaries));
}

// Only the new photos take the order by date; the show's own pictures stay first.
void OrderAddedByDate(const ImportRun& run, std::vector<ShowPicture>& show) {
  std::vector<ShowPicture> added(
      std::make_move_iterator(show.begin() + static_cast<std::ptrdiff_t>(run.kept_count)),
      std::make_move_iterator(show.end()));
  show.resize(run.kept_count);
  OrderShow(added, run.options, run.seed);
  show.insert(show.end(), std::make_move_iterator(added.begin()),
              std::make_move_iterator(added.end()));
}

// The show: every candidate that did not fail, converted, in its order (those never converted
// last: the name list cannot hold them).
Ending MakeShow(ImportRun& run, std::vector<ShowPicture>& candidates,
                std::vector<ShowPicture>& show) {
  run.taken = TakenNames(run.place, run.old_entries);
  const ConversionResult converted =
      ConvertPhotos(candidates, run.ordered_first, run.taken, run.format, run.options);
  if (!converted.started) return Fail(kNotWritten, "import", converted.error);
  // A picture that could not be written (a full disk) would shrink the show: it stays as it was.
  if (!converted.output_error.empty()) {
    RemoveStaleTemporaries(run.place.directory);
    return Fail(kNotWritten, "import", converted.output_error + "; the show was left as it was");
  }
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (!converted.failed[i]) show.push_back(std::move(candidates[i]));
  }
  run.left_out = run.left_out || show.size() != candidates.size();
  if (show.empty()) {
    return Fail(kSomeLeftOut, "import", "no photo to show; the show was left as it was");
  }
  if (!run.ordered_first) OrderAddedByDate(run, show);
  return std::nullopt;
}

// Says that the pictures of `beyond` are left out (--add: the show is full), in one line with
// their count, and each by name when `verbose`.
void SayLeftOut(const std::vector<ShowPicture>& beyond, std::size_t fitting, bool verbose) {
  Note("import", std::to_string(beyond.size()) + " photos left out: the show's name list holds " +
                     std::to_string(fitting) + " pictures of these names" +
                     (verbose ? "" : " (--verbose names them)"));
  if (!verbose) return;
  for (const ShowPicture& picture : beyond) Note(picture.source.display, "left out");
}

// Names the pictures of `show` and takes out those beyond the saver's name list, which it
// gives. Photos beyond one show wait in the library for the next selections; --add fills the
// show, and what it has no room for is left out unless a library takes it.
std::vector<ShowPicture> NameShow(ImportRun& run, std::vector<ShowPicture>& show) {
  NamePictures(show, run.taken);
  std::vector<ShowPicture> beyond = BeyondTheNameList(show);
  if (run.options.add && !run.library && !beyond.empty()) {
    SayLeftOut(beyond, show.size(), run.options.verbose);
    run.left_out = true;
  }
  return beyond;
}

// The pictures the show replaces that stay. A turn keeps the pictures of the selection it
// replaces until the next turn: a saver that started meanwhile still shows them under their
// names. An addition removes nothing.
std::set<std::string> LingeringNames(const ImportRun& run) {
  std::set<std::string> lingering;
  if (run.options.next) {
    for (const std::string& name : ProfileText(run.place.old_catalogue).KeyNames(kPicturesSection))
      lingering.insert(name);
  } else if (run.options.add) {
    for (const ManifestEntry& entry : run.old_entries) lingering.insert(entry.name);
  }
  return lingering;
}

// Puts `show` in place and the library after it, counting in `removed` the old pictures removed.
Ending PutShowInPlace(ImportRun& run, const std::vector<ShowPicture>& show,
                      const std::vector<ShowPicture>& beyond, std::size_t& removed) {
  if (const int code = WriteShow(run.place, show, run.old_entries, run.format_key,
                                 run.options.titles, LingeringNames(run), removed)) {
    return code;
  }
  run.library = LibraryAfter(run.options, run.library, show, beyond, run.kept_count);
  if (run.library) {
    if (!ReplaceWholeFile(run.library_path, LibraryText(*run.library)))
      return Fail(kNotWritten, run.library_path, CannotWrite());
  } else {
    unlink(run.library_path.c_str());
  }
  return std::nullopt;
}

// Says on standard error what the show holds now, unless --quiet.
void Report(const ImportRun& run, const std::vector<ShowPicture>& show, std::size_t removed) {
  const ImportOptions& options = run.options;
  if (options.quiet) return;
  const auto fresh = static_cast<std::size_t>(std::count_if(
      show.begin(), show.end(), [](const ShowPicture& p) { return !p.temporary.empty(); }));
  std::fprintf(stderr, "cbmtool: %zu pictures in the show (%zu new, %zu kept), %zu removed; %s\n",
               show.size(), fresh, show.size() - fresh, removed, run.place.catalogue_path.c_str());
  if (options.order == ShowOrder::kShuffle && !options.seed) {
    std::fprintf(stderr, "cbmtool: shuffled with --order shuffle=%llu\n",
                 static_cast<unsigned long long>(run.seed));
  }
  if (run.library) {
    std::fprintf(stderr,
                 "cbmtool: %zu photos in the library, shown in turns; 'cbmtool import --next' "
                 "puts the next selection in place\n",
                 run.library->photos.size());
  }
}

}  // namespace

int RunImport(const std::vector<std::string>& arguments) {
  ImportRun run;
  if (const Ending ending = ReadCommandLine(arguments, run.options)) return *ending;
  std::string dest;
  if (const Ending ending = FindShowAndLibrary(run, dest)) return *ending;
  SetPictureFormat(run);
  std::string directory;
  if (const Ending ending = MakePictureDirectory(dest, directory)) return *ending;
  std::string what;
  std::string reason;
  const std::optional<ImportLock> lock = ImportLock::Take(directory, what, reason);
  if (!lock) return Fail(kNotWritten, what, reason);
  RemoveStaleTemporaries(directory);
  if (const Ending ending = ReadPlace(run, dest, directory)) return *ending;

  std::vector<ShowPicture> candidates = Candidates(run);
  if (const Ending ending = OrderCandidates(run, candidates)) return *ending;
  RemoveTemporariesOnSignals(candidates);
  std::vector<ShowPicture> show;
  if (const Ending ending = MakeShow(run, candidates, show)) return *ending;
  const std::vector<ShowPicture> beyond = NameShow(run, show);
  std::size_t removed = 0;
  if (const Ending ending = PutShowInPlace(run, show, beyond, removed)) return *ending;
  Report(run, show, removed);
  return run.left_out ? kSomeLeftOut : kAllIn;
}
