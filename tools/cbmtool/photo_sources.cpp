/*
 * Expands the arguments, files or folders, into one flat list of photos without duplicates. A
 * folder is first walked to the bottom, then its files are sorted by their displayed names, and
 * only then is each checked and added; arguments themselves keep the order given. One set of
 * resolved paths spans the whole call, so a file reached twice is listed once. Trouble with one
 * entry is noted in the problems and the search goes on.
 */
#include "tools/cbmtool/photo_sources.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

bool Hidden(const fs::path& path) {
  const std::string name = path.filename().string();
  return !name.empty() && name[0] == '.';
}

// Adds the regular file at `path` (following a link to it); false when it is none.
bool AddFile(const std::string& path, const std::string& display, std::set<std::string>& seen,
             std::vector<PhotoSource>& sources, std::vector<SourceProblem>& problems) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    problems.push_back({display, std::strerror(errno)});
    // True although nothing was added: the problem is already noted, and false would make the
    // caller note a second one.
    return true;
  }
  if (!S_ISREG(info.st_mode)) return false;
  std::error_code error;
  const std::string absolute = fs::weakly_canonical(path, error).string();
  // The resolved path makes "p.jpg", "./p.jpg" and a link to it one key; if resolving fails, the
  // path as given has to serve.
  const std::string& key = error ? path : absolute;
  // A repeat is dropped without a message; the first occurrence keeps its place and display name.
  if (!seen.insert(key).second) return true;
  PhotoSource source;
  source.path = key;
  source.display = display;
  source.bytes = static_cast<std::uint64_t>(info.st_size);
  // Widened before multiplying, so the product is 64-bit whatever the size of time_t: 5 s and 20
  // ns give 5000000020.
  source.mtime_ns =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  sources.push_back(std::move(source));
  return true;
}

// The entry `name` of the folder shown as `shown`, as messages name it.
std::string Below(const std::string& shown, const std::string& name) {
  // Both "pics" and "pics/" give "pics/a.jpg"; an empty `shown` adds no slash, which would make
  // the name look absolute.
  return shown.empty() || shown.back() == '/' ? shown + name : shown + "/" + name;
}

// Gathers the files below `folder` (shown as `shown`), path and display, into `files`. A folder
// that cannot be listed is named in `problems` and the walk goes on with the rest; links to
// folders are not entered (they could loop), and end up named as no regular file.
void Walk(const fs::path& folder, const std::string& shown, const fs::path& excluded,
          std::vector<std::pair<std::string, std::string>>& files,
          std::vector<SourceProblem>& problems) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const fs::path& path = it->path();
    if (Hidden(path)) continue;
    // Kept apart from `error`, which ends the loop: an entry whose type cannot be read must not
    // stop the listing.
    std::error_code ignored;
    const bool directory = it->is_directory(ignored) && !it->is_symlink(ignored);
    const std::string name = Below(shown, path.filename().string());
    if (!directory) {
      // Anything but a real folder is gathered, pipes and links included; AddFile sorts them out
      // later.
      files.emplace_back(path.string(), name);
    } else if (!fs::equivalent(path, excluded, ignored)) {
      // The excluded folder is skipped with all below it. It is recognised by identity, not
      // spelling, and if it does not exist the comparison is false and nothing is skipped.
      Walk(path, name, excluded, files, problems);
    }
  }
  // Files gathered before the listing failed stay in `files`.
  if (error) problems.push_back({shown, error.message()});
}

void AddFolder(const std::string& folder, const std::string& display, const fs::path& excluded,
               std::set<std::string>& seen, std::vector<PhotoSource>& sources,
               std::vector<SourceProblem>& problems) {
  std::vector<std::pair<std::string, std::string>> files;  // path, display
  Walk(folder, display, excluded, files, problems);
  // Directory listings come in no particular order; sorting makes the show order repeatable.
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return NaturalLess(a.second, b.second); });
  for (const auto& [path, shown] : files) {
    if (!AddFile(path, shown, seen, sources, problems)) {
      problems.push_back({shown, "not a regular file"});
    }
  }
}

}  // namespace

// Compares text without regard to case and runs of digits by value, so "img2" comes before
// "img10".
bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    // isdigit and tolower are undefined for negative values, which a plain char may hold for
    // non-ASCII bytes.
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[j]);
    if (std::isdigit(ca) && std::isdigit(cb)) {
      std::size_t ei = i;
      std::size_t ej = j;
      while (ei < a.size() && a[ei] == '0') ++ei;
      while (ej < b.size() && b[ej] == '0') ++ej;
      std::size_t di = ei;
      std::size_t dj = ej;
      while (di < a.size() && std::isdigit(static_cast<unsigned char>(a[di]))) ++di;
      while (dj < b.size() && std::isdigit(static_cast<unsigned char>(b[dj]))) ++dj;
      // With leading zeros skipped, the longer run is the larger number, and equal lengths compare
      // digit by digit. Nothing is converted, so no run is too long: "9" against "10" is decided
      // by 1 < 2.
      if (di - ei != dj - ej) return di - ei < dj - ej;
      if (const int order = a.compare(ei, di - ei, b, ej, dj - ej); order != 0) return order < 0;
      i = di;
      j = dj;
      continue;
    }
    const int la = std::tolower(ca);
    const int lb = std::tolower(cb);
    if (la != lb) return la < lb;
    ++i;
    ++j;
  }
  // One name ran out first: the shorter goes before, "img" before "img1".
  if (i < a.size() || j < b.size()) return j < b.size() && i == a.size();
  // Names equal so far may still differ in case or zeros; comparing bytes gives them a fixed
  // order, "img01" before "img1".
  return a < b;
}

std::vector<PhotoSource> FindPhotoSources(const std::vector<std::string>& arguments,
                                          const std::string& excluded,
                                          std::vector<SourceProblem>& problems) {
  std::vector<PhotoSource> sources;
  std::set<std::string> seen;
  for (const std::string& argument : arguments) {
    std::error_code error;
    // This follows links, so a linked folder named as an argument is entered, unlike one met
    // during the walk. A missing path is no folder and goes to AddFile, which notes the reason.
    if (fs::is_directory(argument, error)) {
      AddFolder(argument, argument, excluded, seen, sources, problems);
    } else if (!AddFile(argument, argument, seen, sources, problems)) {
      problems.push_back({argument, "not a regular file or folder"});
    }
  }
  return sources;
}
