/*
 * Prepares an import up to the point where photos can be read. ReadCommandLine yields the options,
 * FindShowAndLibrary the "Dest" and the library, SetPictureFormat the final size and format key,
 * MakePictureDirectory the directory for that "Dest", and ReadPlace the catalogue and manifest as
 * they stand. Each step uses what earlier ones left in ImportRun or passed on, so they run in that
 * order. A step that returns an exit code ends the import.
 */
#include "tools/cbmtool/import_setup.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>
#include <utility>

#include "platform/machine_files.h"
#include "slideshow/picture_catalogue.h"
#include "tools/cbmtool/import_dest.h"
#include "tools/cbmtool/own_files.h"
#include "tools/cbmtool/photo_workers.h"
#include "tools/cbmtool/tool_message.h"

namespace {

// Gives for example "1920x1080 pad true" or "800x600 256". KeptShow compares this text with the
// one stored in the manifest, so a changed spelling would make --add refuse shows made before the
// change.
std::string FormatKey(const PictureFormat& format) {
  return std::to_string(format.width) + "x" + std::to_string(format.height) +
         (format.pad ? " pad" : "") + (format.palette ? " 256" : " true");
}

// Makes the directory `path` and those above it; false with `error` saying why not.
bool MakeDirectories(const std::string& path, std::string& error) {
  std::error_code failure;
  std::filesystem::create_directories(path, failure);
  std::error_code ignored;
  // What counts is that a directory stands there now; create_directories also returns false for
  // one that already existed. ENOTDIR is the reason given when no error was reported and there is
  // still no directory.
  if (std::filesystem::is_directory(path, ignored)) return true;
  error = failure ? failure.message() : std::strerror(ENOTDIR);
  return false;
}

// Whether the file at `path` was last changed a day ago or more.
bool ADayOld(const std::string& path) {
  // A file that cannot be examined, or whose time lies in the future, counts as not a day old.
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && std::time(nullptr) - info.st_mtime >= 24 * 60 * 60;
}

// --next: the library's next selection of photos, made as they were first imported.
Ending TakeNextSelection(ImportRun& run) {
  if (!run.library) return Fail(kUsage, run.library_path, "no library: every photo is in the show");
  std::vector<std::string> words = run.library->options;
  // Without this word the parser would refuse the saved options for naming no photo.
  words.push_back("--next");
  std::string error;
  const std::optional<ImportOptions> made_with = ParseImportOptions(words, error);
  if (!made_with) return Fail(kUsage, run.library_path, error);
  // Only the settings that shape the pictures and titles are replaced, even if this command line
  // gave its own. The others, such as jobs and quiet, stay as given now.
  ImportOptions& options = run.options;
  options.width = made_with->width;
  options.height = made_with->height;
  options.pad = made_with->pad;
  options.palette = made_with->palette;
  options.titles = made_with->titles;
  options.sources = PhotosFromNext(*run.library);
  return std::nullopt;
}

}  // namespace

Ending ReadCommandLine(const std::vector<std::string>& arguments, ImportOptions& options) {
  // Looked for before parsing, so help is shown even when other words are wrong.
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
  options = std::move(*parsed);
  // Checked last, so help and usage errors work without the worker installed.
  if (const std::optional<std::string> worker = MissingPhotoWorker()) {
    return Fail(kNotWritten, *worker,
                "missing: the photo import is not installed (on Debian, the package "
                "kovashow-import)");
  }
  return std::nullopt;
}

Ending FindShowAndLibrary(ImportRun& run, std::string& dest) {
  std::string error;
  dest = ShowDest(run.options, error);
  if (dest.empty()) return Fail(kUsage, run.options.dest, error);
  run.library_path = MapSystemPath(dest.c_str()) + "/" + kLibraryName;
  run.library = ParseLibrary(ReadWholeFile(run.library_path).value_or(""));
  // Must come before the selection is taken. The file time of the library stands for the last
  // turn, and ending with kAllIn makes a daily run with nothing to do a success.
  if (run.options.daily && (!run.library || !ADayOld(run.library_path))) return kAllIn;
  if (run.options.next) return TakeNextSelection(run);
  return std::nullopt;
}

void SetPictureFormat(ImportRun& run) {
  ImportOptions& options = run.options;
  // Testing the width is enough, as --size sets both sides. With --next the size already comes
  // from the library, so the display is not asked.
  if (options.width == 0) {
    const auto display = DisplaySizeFromWorker();
    options.width = display ? display->first : 1920;
    options.height = display ? display->second : 1080;
  }
  // hardware_concurrency may return 0 when the count is unknown, hence at least one.
  if (options.jobs == 0)
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  run.format = {options.width, options.height, options.pad, options.palette};
  run.format_key = FormatKey(run.format);
}

Ending MakePictureDirectory(const std::string& dest, std::string& directory) {
  if (WindowsDirectoryPath().empty()) {
    return Fail(kNotWritten, "Windows directory", "cannot be found or created");
  }
  directory = MapSystemPath(dest.c_str());
  std::string error;
  if (!MakeDirectories(directory, error)) {
    // An empty `directory` would name nothing in the message, so "Dest" is shown instead.
    return Fail(kNotWritten, directory.empty() ? dest : directory,
                "cannot create the picture directory: " + error);
  }
  return std::nullopt;
}

Ending ReadPlace(ImportRun& run, const std::string& dest, const std::string& directory) {
  const std::string catalogue_path = MapSystemPath(kCatalogueFile);
  const std::optional<std::string> old_catalogue = ReadWholeFile(catalogue_path);
  if (!old_catalogue) return Fail(kNotWritten, catalogue_path, "cannot read");
  const std::string manifest_path = directory + "/" + kManifestName;
  run.old_entries = ParseManifest(ReadOwnFile(manifest_path));
  // The values follow the order of the members of ShowPlace. The old catalogue text is kept for
  // later steps such as KeptShow.
  run.place = {dest, directory, catalogue_path, *old_catalogue, manifest_path};
  return std::nullopt;
}
