#include "tools/cbmtool/import_command.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "platform/charset.h"
#include "platform/machine_files.h"
#include "slideshow/picture_catalogue.h"
#include "tools/cbmtool/import_interruption.h"
#include "tools/cbmtool/import_manifest.h"
#include "tools/cbmtool/import_options.h"
#include "tools/cbmtool/own_files.h"
#include "tools/cbmtool/photo_library.h"
#include "tools/cbmtool/photo_sources.h"
#include "tools/cbmtool/photo_workers.h"
#include "tools/cbmtool/picture_names.h"
#include "tools/cbmtool/progress_bar.h"
#include "tools/cbmtool/show_titles.h"
#include "tools/cbmtool/tool_message.h"

namespace {

enum ImportExit { kAllIn = 0, kSomeLeftOut = 1, kUsage = 2, kNotWritten = 3 };

constexpr char kDefaultDest[] = "pictures";
constexpr char kTemporaryPrefix[] = ".cbmtool-new-";
constexpr char kLockName[] = ".cbmtool-import.lock";
// The saver forms "<Dest>\curpic$.tmp" in a buffer of kPicturePathSize bytes.
constexpr std::size_t kLongestDest = kPicturePathSize - 1 - 12;

// One photo of the show being made.
struct ShowPicture {
  PhotoSource source;
  PhotoFacts facts;
  std::string name;       // empty until named; set at once when reused
  std::string temporary;  // the new picture file before it gets its name; empty when reused
  std::uint64_t picture_bytes = 0;
  // --add: a picture the show holds already keeps its title (8-bit) as the catalogue gives it;
  // one the import did not make (not on its list) is `foreign`, and stays as it is.
  std::optional<std::string> kept_title;
  bool foreign = false;
};

// The reason of a write that failed just now.
std::string CannotWrite() { return std::string("cannot write: ") + std::strerror(errno); }

std::string FormatKey(const PictureFormat& format) {
  return std::to_string(format.width) + "x" + std::to_string(format.height) +
         (format.pad ? " pad" : "") + (format.palette ? " 256" : " true");
}

// The picture file of the picture named `name` in `directory`.
std::string PicturePath(const std::string& directory, const std::string& name) {
  return directory + "/" + name + ".cbm";
}

std::uint64_t FileBytes(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

// Makes the directory `path` and those above it; false with `error` saying why not.
bool MakeDirectories(const std::string& path, std::string& error) {
  std::error_code failure;
  std::filesystem::create_directories(path, failure);
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) return true;
  error = failure ? failure.message() : std::strerror(ENOTDIR);
  return false;
}

void SyncDirectory(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The catalogue's "Dest" for the picture directory: "pictures" below the Windows directory by
// default, else the directory's absolute path (in UTF-8 as this machine names it; the saver
// finds it by the 8-bit text it reads as). Empty, with `error` set, for a directory the saver
// could not use: too long for its path buffer, or with characters its paths cannot carry.
std::string DestValue(const ImportOptions& options, std::string& error) {
  if (options.dest.empty()) return kDefaultDest;
  std::error_code failure;
  std::string dest =
      std::filesystem::weakly_canonical(std::filesystem::absolute(options.dest), failure).string();
  if (failure) dest = std::filesystem::absolute(options.dest).lexically_normal().string();
  while (dest.size() > 1 && dest.back() == '/') dest.pop_back();
  // Letters beyond ASCII are fine when the saver's 8-bit set holds them all ("Été").
  const std::string ansi = AnsiFromUtf8(dest);
  if (ansi.size() > kLongestDest) {
    error = "the saver takes a picture directory of at most " + std::to_string(kLongestDest) +
            " characters";
    return {};
  }
  const bool in_the_set = Utf8FromAnsi(ansi) == dest;
  const bool plain = std::none_of(ansi.begin(), ansi.end(), [](char c) {
    return c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  if (!in_the_set || !plain) {
    error =
        "the saver cannot name a directory with a backslash, a control character or a letter "
        "its 8-bit character set lacks";
    return {};
  }
  return dest;
}

// The file names in `directory`, for names that must not be given.
std::set<std::string> FileStems(const std::string& directory) {
  std::set<std::string> stems;
  if (DIR* listing = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(listing)) {
      std::string name = entry->d_name;
      if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.resize(dot);
      stems.insert(name);
    }
    closedir(listing);
  }
  return stems;
}

// Removes new picture files an import that was stopped left behind.
void RemoveStaleTemporaries(const std::string& directory) {
  if (DIR* listing = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(listing)) {
      if (std::strncmp(entry->d_name, kTemporaryPrefix, sizeof kTemporaryPrefix - 1) == 0) {
        unlink((directory + "/" + entry->d_name).c_str());
      }
    }
    closedir(listing);
  }
}

void OrderShow(std::vector<ShowPicture>& show, const ImportOptions& options, std::uint64_t seed) {
  const auto by_name = [](const ShowPicture& a, const ShowPicture& b) {
    return NaturalLess(a.source.display, b.source.display);
  };
  std::stable_sort(show.begin(), show.end(), by_name);
  if (options.order == ShowOrder::kDate) {
    // Photos without a date taken come after the others.
    std::stable_sort(show.begin(), show.end(), [](const ShowPicture& a, const ShowPicture& b) {
      if (a.facts.date_taken.empty() != b.facts.date_taken.empty())
        return b.facts.date_taken.empty();
      return a.facts.date_taken < b.facts.date_taken;
    });
  } else if (options.order == ShowOrder::kShuffle) {
    // Fisher-Yates over a generator whose sequence the standard fixes, so a seed gives the
    // same order everywhere.
    std::mt19937_64 generator(seed);
    for (std::size_t i = show.size(); i > 1; --i) {
      std::swap(show[i - 1], show[generator() % i]);
    }
  }
}

// The catalogue with the new show, its other lines kept. The titles are in the file's own form:
// ANSI, or UTF-8 in a file that reads as UTF-8 (and in one whose ANSI titles would happen to
// read as UTF-8), so that the saver reads them as given.
std::string CatalogueText(const std::string& old_bytes, const std::string& dest,
                          const std::vector<ShowPicture>& show, TitleSource titles) {
  std::vector<std::string> texts;
  for (const ShowPicture& picture : show) {
    if (!picture.kept_title) texts.push_back(TitleText(picture.source.path, picture.facts, titles));
  }
  const std::vector<std::string> new_titles = CatalogueTitles(texts);
  std::vector<std::string> ansi_titles;
  for (std::size_t i = 0, next = 0; i < show.size(); ++i)
    ansi_titles.push_back(show[i].kept_title ? *show[i].kept_title : new_titles[next++]);
  const auto compose = [&](bool utf8) {
    ProfileText catalogue(old_bytes);  // keeps a byte-order mark as it was
    catalogue.DeleteSection(kPicturesSection);
    catalogue.SetValue(kPathsSection, kPictureDirectoryKey, dest);
    for (std::size_t i = 0; i < show.size(); ++i) {
      const std::string& title = ansi_titles[i];
      catalogue.SetValue(kPicturesSection, show[i].name, utf8 ? Utf8FromAnsi(title) : title);
    }
    return catalogue.Bytes();
  };
  const bool utf8 = ReadsAsUtf8(old_bytes);
  std::string text = compose(utf8);
  return !utf8 && ReadsAsUtf8(text) ? compose(true) : text;
}

ManifestEntry EntryOf(const ShowPicture& picture, const std::string& format) {
  return {picture.name,
          picture.picture_bytes,
          picture.source.path,
          picture.source.bytes,
          picture.source.mtime_ns,
          format,
          picture.facts.date_taken,
          picture.facts.description};
}

// Where the show goes, and the catalogue as it was.
struct ShowPlace {
  std::string dest;       // the catalogue's "Dest"
  std::string directory;  // the picture directory on this machine
  std::string catalogue_path;
  std::string old_catalogue;
  std::string manifest_path;
};

// The names no new picture may take: every name the old show, the manifest or a file of the
// directory holds, so that nothing the old catalogue names changes before the new catalogue is
// in place. Read once: the import's own temporary files, the only files it adds before the
// pictures are named, cannot clash with a picture's name.
std::set<std::string> TakenNames(const ShowPlace& place,
                                 const std::vector<ManifestEntry>& old_entries) {
  std::set<std::string> taken = FileStems(place.directory);
  for (const ManifestEntry& entry : old_entries) taken.insert(entry.name);
  for (const std::string& key : ProfileText(place.old_catalogue).KeyNames(kPicturesSection))
    taken.insert(key);
  return taken;
}

// Names the new pictures of `show`, with names neither `taken` nor held by the show.
void NamePictures(std::vector<ShowPicture>& show, std::set<std::string> taken) {
  for (const ShowPicture& picture : show) taken.insert(picture.name);
  PictureNamer namer(taken);
  for (ShowPicture& picture : show) {
    if (picture.name.empty()) picture.name = namer.Next();
  }
}

// How many of the named pictures of `show`, from the first, the saver's name list holds.
std::size_t PicturesThatFit(const std::vector<ShowPicture>& show) {
  std::vector<std::string> names;
  for (const ShowPicture& picture : show) names.push_back(picture.name);
  return KeyNamesThatFit(names, kPictureNamesSize);
}

// Takes the pictures whose names the saver's name list cannot hold out of `show` (their
// temporary files removed) and gives them, in order.
std::vector<ShowPicture> BeyondTheNameList(std::vector<ShowPicture>& show) {
  const std::size_t fitting = PicturesThatFit(show);
  std::vector<ShowPicture> beyond(
      std::make_move_iterator(show.begin() + static_cast<std::ptrdiff_t>(fitting)),
      std::make_move_iterator(show.end()));
  show.resize(fitting);
  for (const ShowPicture& picture : beyond) {
    if (!picture.temporary.empty()) unlink(picture.temporary.c_str());
  }
  return beyond;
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

// The library after this import: with `--next`, the one read, going on after the last photo of
// `show`; with `--add`, the one read (if any) with the photos added (those after the first
// `kept` of the show, and those `beyond` it) at its end; otherwise, when photos lie `beyond` the
// show, all of them in show order, the next selection starting after the show; none when every
// photo is in the show.
std::optional<PhotoLibrary> LibraryAfter(const ImportOptions& options,
                                         const std::optional<PhotoLibrary>& library,
                                         const std::vector<ShowPicture>& show,
                                         const std::vector<ShowPicture>& beyond,
                                         std::size_t kept) {
  if (options.add) {
    if (!library) return std::nullopt;
    PhotoLibrary grown = *library;
    std::set<std::string> held(grown.photos.begin(), grown.photos.end());
    for (const auto* part : {&show, &beyond}) {
      for (std::size_t i = part == &show ? kept : 0; i < part->size(); ++i) {
        const std::string& path = (*part)[i].source.path;
        if (held.insert(path).second) grown.photos.push_back(path);
      }
    }
    return grown;
  }
  if (options.next && library) {
    PhotoLibrary turned = *library;
    const std::vector<std::string> order = PhotosFromNext(*library);
    const auto last = std::find(order.begin(), order.end(), show.back().source.path);
    const std::size_t taken = last == order.end()
                                  ? show.size()
                                  : static_cast<std::size_t>(last - order.begin()) + 1;
    turned.next = (library->next + taken) % library->photos.size();
    return turned;
  }
  if (beyond.empty()) return std::nullopt;
  PhotoLibrary made;
  made.options = PictureOptionWords(options);
  for (const auto* part : {&show, &beyond}) {
    for (const ShowPicture& picture : *part) made.photos.push_back(picture.source.path);
  }
  made.next = show.size() % made.photos.size();
  return made;
}

// Puts `show` in place: the manifest of every picture made so far (the new ones under their
// names to come), then the new pictures under those names, then the catalogue in one replace
// (until then the old show is whole, and whatever a stop leaves is on the manifest or a
// temporary file), then removes the pictures made before that the show no longer holds, but
// for those named in `lingering`, which stay on the disk and the manifest until the next time.
// Returns 0, or the exit code of a failure (said on standard error).
int WriteShow(const ShowPlace& place, const std::vector<ShowPicture>& show,
              const std::vector<ManifestEntry>& old_entries, const std::string& format_key,
              TitleSource titles, const std::set<std::string>& lingering, std::size_t& removed) {
  std::vector<ManifestEntry> entries;
  std::set<std::string> in_show;
  for (const ShowPicture& picture : show) {
    if (!picture.foreign) entries.push_back(EntryOf(picture, format_key));
    in_show.insert(picture.name);
  }
  std::vector<ManifestEntry> all_made = entries;
  for (const ManifestEntry& entry : old_entries) {
    if (in_show.count(entry.name) == 0) all_made.push_back(entry);
  }
  // A failure before the catalogue is replaced removes the temporary files still left.
  const auto fail_before_catalogue = [&](const std::string& what) {
    const std::string reason = CannotWrite();  // before the cleanup can change errno
    RemoveStaleTemporaries(place.directory);
    return Fail(kNotWritten, what, reason);
  };
  if (!ReplaceWholeFileNotFollowing(place.manifest_path, ManifestText(all_made))) {
    return fail_before_catalogue(place.manifest_path);
  }
  for (const ShowPicture& picture : show) {
    if (picture.temporary.empty()) continue;
    const std::string path = PicturePath(place.directory, picture.name);
    if (rename(picture.temporary.c_str(), path.c_str()) != 0) return fail_before_catalogue(path);
  }
  SyncDirectory(place.directory);
  if (!ReplaceWholeFile(place.catalogue_path,
                        CatalogueText(place.old_catalogue, place.dest, show, titles))) {
    return Fail(kNotWritten, place.catalogue_path, CannotWrite());
  }
  for (const ManifestEntry& entry : old_entries) {
    if (in_show.count(entry.name) != 0) continue;
    if (lingering.count(entry.name) != 0) {
      entries.push_back(entry);
      continue;
    }
    if (unlink(PicturePath(place.directory, entry.name).c_str()) == 0) ++removed;
  }
  if (all_made.size() != entries.size())
    ReplaceWholeFileNotFollowing(place.manifest_path, ManifestText(entries));
  return 0;
}

// --add: the pictures the show holds now, in its order, each kept as it is. Empty, with `error`
// set, when the new photos cannot join it: its pictures lie in another directory than `dest`,
// or were made in another format than `format_key`.
std::vector<ShowPicture> KeptShow(const ShowPlace& place,
                                  const std::vector<ManifestEntry>& old_entries,
                                  const std::string& format_key, std::string& error) {
  const ProfileText catalogue(place.old_catalogue);
  const bool utf8 = ReadsAsUtf8(place.old_catalogue);
  const std::vector<std::string> names = catalogue.KeyNames(kPicturesSection);
  const std::string old_dest = catalogue.Value(kPathsSection, kPictureDirectoryKey).value_or("");
  if (!names.empty() && old_dest != place.dest) {
    error = "the show's pictures are in '" + old_dest + "'; add to it with that --dest";
    return {};
  }
  std::map<std::string, const ManifestEntry*> made;
  for (const ManifestEntry& entry : old_entries) made.emplace(entry.name, &entry);
  std::vector<ShowPicture> kept;
  for (const std::string& name : names) {
    ShowPicture picture;
    picture.name = name;
    const std::string title = catalogue.Value(kPicturesSection, name).value_or("");
    picture.kept_title = utf8 ? AnsiFromUtf8Closest(title) : title;
    const auto found = made.find(name);
    if (found == made.end()) {
      picture.foreign = true;
    } else {
      const ManifestEntry& entry = *found->second;
      if (entry.format != format_key) {
        error = "the show's pictures were made as " + entry.format + ", not " + format_key +
                "; add with the same --size, padding and --colours";
        return {};
      }
      picture.source = {entry.source, entry.source, entry.source_bytes, entry.source_mtime_ns};
      picture.facts = {entry.date_taken, entry.description};
      picture.picture_bytes = entry.picture_bytes;
    }
    kept.push_back(std::move(picture));
  }
  return kept;
}

// The catalogue's "Dest" as it stands; none without one.
std::optional<std::string> CatalogueDest() {
  const std::optional<std::string> bytes = ReadWholeFile(MapSystemPath(kCatalogueFile));
  if (!bytes) return std::nullopt;
  return ProfileText(*bytes).Value(kPathsSection, kPictureDirectoryKey);
}

// Whether the file at `path` was last changed a day ago or more.
bool ADayOld(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && std::time(nullptr) - info.st_mtime >= 24 * 60 * 60;
}

// Converts the photos of `candidates` (in show order when `ordered_first`) that have no picture
// yet into their temporary files: only those the name list can hold when the order is known, in
// rounds (when some fail, the next round takes the photos that move up into the room they
// leave); all of them otherwise. Marks in `failed` those that were skipped, each named on
// standard error; `output_error` tells the first picture file that could not be written, which
// ends the conversion at once. False, with `error` set, when the workers cannot start.
bool ConvertPhotos(std::vector<ShowPicture>& candidates, bool ordered_first,
                   const std::set<std::string>& taken, const PictureFormat& format,
                   const ImportOptions& options, std::vector<bool>& failed,
                   std::string& output_error, std::string& error) {
  failed.assign(candidates.size(), false);
  std::vector<bool> pending(candidates.size(), false);
  for (std::size_t i = 0; i < candidates.size(); ++i) pending[i] = !candidates[i].temporary.empty();
  while (output_error.empty()) {
    std::vector<std::size_t> alive;
    std::vector<ShowPicture> tentative;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (failed[i]) continue;
      alive.push_back(i);
      tentative.push_back(candidates[i]);
    }
    std::size_t room = alive.size();
    if (ordered_first) {
      NamePictures(tentative, taken);
      room = PicturesThatFit(tentative);
    }
    std::vector<PhotoJob> jobs;
    std::vector<std::size_t> job_candidate;
    for (std::size_t k = 0; k < room; ++k) {
      if (!pending[alive[k]]) continue;
      const ShowPicture& picture = candidates[alive[k]];
      jobs.push_back({picture.source.path, picture.temporary});
      job_candidate.push_back(alive[k]);
      pending[alive[k]] = false;
    }
    if (jobs.empty()) break;
    ProgressBar progress("importing", jobs.size(), options.quiet);
    const bool ran = RunPhotoJobs(
        jobs, format, options.jobs,
        [&](std::size_t job, const PhotoOutcome& outcome) {
          ShowPicture& picture = candidates[job_candidate[job]];
          progress.Step();
          if (outcome.made) {
            picture.facts = outcome.facts;
            picture.picture_bytes = FileBytes(picture.temporary);
            return true;
          }
          failed[job_candidate[job]] = true;
          // A picture file that cannot be written (a full disk) ends the import: the others
          // would fail alike.
          if (outcome.output_failed) {
            output_error = outcome.error;
            return false;
          }
          progress.Say("cbmtool: " + picture.source.display + ": skipped: " + outcome.error +
                       "\n");
          return true;
        },
        error);
    if (!ran) return false;
  }
  return true;
}

}  // namespace

int RunImport(const std::vector<std::string>& arguments) {
  if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end()) {
    std::fputs(kImportUsage, stdout);
    return kAllIn;
  }
  std::string error;
  std::optional<ImportOptions> parsed = ParseImportOptions(arguments, error);
  if (!parsed) {
    std::fprintf(stderr, "cbmtool: import: %s\nTry 'cbmtool import --help'.\n", error.c_str());
    return kUsage;
  }
  ImportOptions& options = *parsed;
  if (const std::optional<std::string> worker = MissingPhotoWorker()) {
    return Fail(kNotWritten, *worker,
                "missing: the photo import is not installed (on Debian, the package "
                "kovashow-import)");
  }
  // --next goes on with the show where it is, unless told another directory.
  const std::string dest = options.next && options.dest.empty()
                               ? CatalogueDest().value_or(kDefaultDest)
                               : DestValue(options, error);
  if (dest.empty()) return Fail(kUsage, options.dest, error);
  // --next: the library's photos, made as they were first imported.
  const std::string library_path = MapSystemPath(dest.c_str()) + "/" + kLibraryName;
  std::optional<PhotoLibrary> library = ParseLibrary(ReadWholeFile(library_path).value_or(""));
  if (options.daily && (!library || !ADayOld(library_path))) return kAllIn;
  if (options.next) {
    if (!library) return Fail(kUsage, library_path, "no library: every photo is in the show");
    std::vector<std::string> words = library->options;
    words.push_back("--next");
    const std::optional<ImportOptions> made_with = ParseImportOptions(words, error);
    if (!made_with) return Fail(kUsage, library_path, error);
    options.width = made_with->width;
    options.height = made_with->height;
    options.pad = made_with->pad;
    options.palette = made_with->palette;
    options.titles = made_with->titles;
    options.sources = PhotosFromNext(*library);
  }
  if (options.width == 0) {
    const auto display = DisplaySizeFromWorker();
    options.width = display ? display->first : 1920;
    options.height = display ? display->second : 1080;
  }
  if (options.jobs == 0)
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const PictureFormat format{options.width, options.height, options.pad, options.palette};
  const std::string format_key = FormatKey(format);

  const std::string windows_directory = WindowsDirectoryPath();
  if (windows_directory.empty()) {
    return Fail(kNotWritten, "Windows directory", "cannot be found or created");
  }
  const std::string directory = MapSystemPath(dest.c_str());
  if (!MakeDirectories(directory, error)) {
    return Fail(kNotWritten, directory.empty() ? dest : directory,
                "cannot create the picture directory: " + error);
  }
  // One import at a time in a picture directory.
  const std::string lock_path = directory + "/" + kLockName;
  const int lock = OpenOwnFile(lock_path, error);
  if (lock < 0) return Fail(kNotWritten, lock_path, error);
  if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
    close(lock);
    return Fail(kNotWritten, directory, "another import is running on it");
  }
  RemoveStaleTemporaries(directory);

  const std::string catalogue_path = MapSystemPath(kCatalogueFile);
  const std::optional<std::string> old_catalogue = ReadWholeFile(catalogue_path);
  if (!old_catalogue) return Fail(kNotWritten, catalogue_path, "cannot read");
  const std::string manifest_path = directory + "/" + kManifestName;
  const std::vector<ManifestEntry> old_entries =
      ParseManifest(ReadOwnFile(manifest_path));
  const ShowPlace place{dest, directory, catalogue_path, *old_catalogue, manifest_path};

  std::vector<SourceProblem> problems;
  const std::vector<PhotoSource> sources = FindPhotoSources(options.sources, directory, problems);
  bool left_out = !problems.empty();
  for (const SourceProblem& problem : problems) Note(problem.display, problem.reason);

  // Photos made before in the same format, unchanged since, whose picture is still whole.
  std::map<std::string, const ManifestEntry*> reusable;
  for (const ManifestEntry& entry : old_entries) {
    if (entry.format == format_key &&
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

  // The order by name or shuffled is known before any conversion, and then only the photos that
  // the name list can hold are converted. The order by date needs every photo's date, so all
  // are converted first.
  const std::uint64_t seed = options.seed.value_or(std::random_device{}());
  // The library's selections keep its order.
  const bool ordered_first = options.next || options.order != ShowOrder::kDate;
  if (ordered_first && !options.next) OrderShow(candidates, options, seed);
  // --add: the show's pictures first, as they are; the photos it holds already are not added.
  std::size_t kept_count = 0;
  if (options.add) {
    std::vector<ShowPicture> kept = KeptShow(place, old_entries, format_key, error);
    if (!error.empty()) return Fail(kUsage, "import --add", error);
    std::set<std::string> in_show;
    for (const ShowPicture& picture : kept) in_show.insert(picture.source.path);
    std::erase_if(candidates,
                  [&](const ShowPicture& p) { return in_show.count(p.source.path) != 0; });
    kept_count = kept.size();
    candidates.insert(candidates.begin(), std::make_move_iterator(kept.begin()),
                      std::make_move_iterator(kept.end()));
  }
  std::vector<std::string> temporaries;
  for (const ShowPicture& picture : candidates)
    if (!picture.temporary.empty()) temporaries.push_back(picture.temporary);
  EndImportCleanlyOnSignals(std::move(temporaries));
  std::vector<bool> failed;
  std::string output_error;  // the first picture file that could not be written
  const std::set<std::string> taken = TakenNames(place, old_entries);
  if (!ConvertPhotos(candidates, ordered_first, taken, format, options, failed,
                     output_error, error)) {
    return Fail(kNotWritten, "import", error);
  }
  // A picture that could not be written (a full disk) would shrink the show: it stays as it was.
  if (!output_error.empty()) {
    RemoveStaleTemporaries(directory);
    return Fail(kNotWritten, "import", output_error + "; the show was left as it was");
  }
  // The show: every photo that did not fail, those never converted last (the name list cannot
  // hold them).
  std::vector<ShowPicture> show;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (!failed[i]) show.push_back(std::move(candidates[i]));
  }
  left_out = left_out || show.size() != candidates.size();
  if (show.empty()) {
    return Fail(kSomeLeftOut, "import", "no photo to show; the show was left as it was");
  }
  if (!ordered_first) {
    // Only the new photos take the order by date; the show's own pictures stay first.
    std::vector<ShowPicture> added(
        std::make_move_iterator(show.begin() + static_cast<std::ptrdiff_t>(kept_count)),
        std::make_move_iterator(show.end()));
    show.resize(kept_count);
    OrderShow(added, options, seed);
    show.insert(show.end(), std::make_move_iterator(added.begin()),
                std::make_move_iterator(added.end()));
  }

  NamePictures(show, taken);
  const std::vector<ShowPicture> beyond = BeyondTheNameList(show);
  // Photos beyond one show wait in the library for the next selections; --add fills the show,
  // and what it has no room for is left out unless a library takes it.
  if (options.add && !library && !beyond.empty()) {
    SayLeftOut(beyond, show.size(), options.verbose);
    left_out = true;
  }
  // A turn keeps the pictures of the selection it replaces until the next turn: a saver that
  // started meanwhile still shows them under their names. An addition removes nothing.
  std::set<std::string> lingering;
  if (options.next) {
    for (const std::string& name : ProfileText(place.old_catalogue).KeyNames(kPicturesSection))
      lingering.insert(name);
  } else if (options.add) {
    for (const ManifestEntry& entry : old_entries) lingering.insert(entry.name);
  }
  std::size_t removed = 0;
  if (const int code =
          WriteShow(place, show, old_entries, format_key, options.titles, lingering, removed)) {
    return code;
  }
  library = LibraryAfter(options, library, show, beyond, kept_count);
  if (library) {
    if (!ReplaceWholeFile(library_path, LibraryText(*library)))
      return Fail(kNotWritten, library_path, CannotWrite());
  } else {
    unlink(library_path.c_str());
  }

  if (!options.quiet) {
    const auto fresh = static_cast<std::size_t>(std::count_if(
        show.begin(), show.end(), [](const ShowPicture& p) { return !p.temporary.empty(); }));
    std::fprintf(stderr, "cbmtool: %zu pictures in the show (%zu new, %zu kept), %zu removed; %s\n",
                 show.size(), fresh, show.size() - fresh, removed, place.catalogue_path.c_str());
    if (options.order == ShowOrder::kShuffle && !options.seed) {
      std::fprintf(stderr, "cbmtool: shuffled with --order shuffle=%llu\n",
                   static_cast<unsigned long long>(seed));
    }
    if (library) {
      std::fprintf(stderr,
                   "cbmtool: %zu photos in the library, shown in turns; 'cbmtool import --next' "
                   "puts the next selection in place\n",
                   library->photos.size());
    }
  }
  close(lock);
  return left_out ? kSomeLeftOut : kAllIn;
}
