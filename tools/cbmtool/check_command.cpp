/*
 * Checks a picture catalogue and the pictures it lists by unpacking them and putting them to the
 * bitmap loader's test, without showing anything. A catalogue that is missing, unreadable or empty
 * ends the check; after that, names beyond the list, the temporary file and each picture are
 * looked at in turn, and a problem does not stop the rest. Pictures are unpacked one after another
 * into a single scratch file. Problems pass through one Report, whose count decides the exit code.
 * The names and the codec status come back in globals, so the order of the calls matters.
 */
#include "tools/cbmtool/check_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "codec/codec_state.h"
#include "codec/picture_file.h"
#include "platform/kernel.h"
#include "platform/machine_files.h"
#include "slideshow/bitmap_file.h"
#include "slideshow/oversized_pictures.h"
#include "slideshow/picture_catalogue.h"
#include "tools/cbmtool/progress_bar.h"

namespace {

constexpr char kCheckUsage[] =
    "usage: cbmtool check [--quiet]\n"
    "\n"
    "Reads the slide show of the Windows directory as the saver will and prints one line for\n"
    "each problem: a missing catalogue or an empty one, names beyond the 900 bytes of the\n"
    "name list, a picture directory the saver cannot write curpic$.tmp into, a missing or\n"
    "damaged picture file, a picture the saver's loader refuses.\n"
    "\n"
    "  -q, --quiet   print nothing; only the exit code tells\n"
    "\n"
    "exit codes: 0 the show runs through every picture, 1 it does not, 2 usage error\n";

// Where the check unpacks each picture: a directory of its own, removed at the end.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    const char* base = std::getenv("TMPDIR");
    // TMPDIR counts only as an absolute path: /var/tmp gives /var/tmp/cbmtool-check-XXXXXX, while
    // an unset, empty or relative one falls back to /tmp.
    std::string pattern =
        std::string(base != nullptr && *base == '/' ? base : "/tmp") + "/cbmtool-check-XXXXXX";
    // mkdtemp replaces the six X in place. On failure the path stays empty, which RunCheck tests
    // for and the destructor takes as nothing to remove.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDirectory() {
    if (path_.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class Report {
 public:
  explicit Report(bool quiet) : quiet_(quiet) {}
  void Problem(const std::string& what, const std::string& text) {
    // Counted before the quiet test, because the exit code rests on the count even when nothing is
    // printed.
    ++problems_;
    if (quiet_) return;
    const std::string line = what + ": " + text + "\n";
    if (progress_ != nullptr) {
      progress_->Say(line, stdout);
    } else {
      std::fputs(line.c_str(), stdout);
    }
  }
  int problems() const { return problems_; }
  // While the pictures are checked, a bar on standard error.
  void ShowProgress(ProgressBar* progress) { progress_ = progress; }

 private:
  bool quiet_;
  int problems_ = 0;
  // Borrowed, and null while no bar is up; RunCheck resets it before the bar is destroyed.
  ProgressBar* progress_ = nullptr;
};

// Every name of section "Pictures", beyond the 900 bytes too, as the profile reads parse them.
std::vector<std::string> AllPictureNames(const std::string& catalogue) {
  return ProfileText(ReadWholeFile(catalogue).value_or("")).KeyNames(kPicturesSection);
}

// Whether the saver can create or overwrite the temporary file at `path`; `why` when not.
bool TemporaryWritable(const std::string& path, std::string& why) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) {
      why = "curpic$.tmp there is not a regular file";
      return false;
    }
    // A file already there needs only write permission of its own; the directory matters just when
    // the file has to be created, which takes write and search permission on it.
    if (access(path.c_str(), W_OK) != 0) {
      why = std::string("cannot overwrite curpic$.tmp: ") + std::strerror(errno);
      return false;
    }
    return true;
  }
  const std::string directory = std::filesystem::path(path).parent_path().string();
  if (access(directory.c_str(), W_OK | X_OK) != 0) {
    why = std::string("cannot create curpic$.tmp: ") + std::strerror(errno);
    return false;
  }
  return true;
}

void CheckPicture(const std::string& name, const std::string& scratch, Report& report) {
  char picture_path[kSharedTextBufferSize];
  char temporary_path[kPicturePathSize];
  if (!FormPicturePaths(name.c_str(), picture_path, temporary_path)) {
    report.Problem(name, "its path is longer than the saver's path buffers; the show stops on it");
    return;
  }
  const std::string shown = MapSystemPath(picture_path);
  // A global that unpacking sets; cleared so that the result of the picture before cannot be taken
  // for this one's.
  CodecStatus = CodecStatusNone;
  if (UnpackPictureFile(picture_path, scratch.c_str()) == CodecStatusNoInput) {
    // errno is read straight after the failed call, before building the message can change it.
    const bool special = errno == EINVAL || errno == EISDIR;
    report.Problem(shown, (special ? std::string("not a regular file")
                                   : std::string("missing (") + std::strerror(errno) + ")") +
                              "; the saver shows the picture before it again");
    return;
  }
  // Tested before the status values below, so a picture stopped at the limit is reported as too
  // large whatever status it left.
  if (UnpackStoppedAtTheLoadLimit()) {
    report.Problem(shown, "larger than the saver loads: it unpacks to more than " +
                              std::to_string(MaxGlobalBlockBytes >> 20) +
                              " MiB; the show stops on it");
    return;
  }
  if (CodecStatus == CodecStatusInputEnded) {
    report.Problem(shown, "damaged: the picture file ends too early; the show stops on it");
    return;
  }
  if (CodecStatus == CodecStatusNoMemory) {
    report.Problem(shown, "out of memory while unpacking");
    return;
  }
  // Reached only when none of the unpacking tests above matched; null means the loader has nothing
  // against the unpacked file.
  if (const char* refusal = BitmapFileRefusal(scratch.c_str())) {
    report.Problem(shown, std::string("the saver's loader refuses it (") + refusal +
                              "); the show stops on it");
  }
}

}  // namespace

int RunCheck(const std::vector<std::string>& arguments) {
  bool quiet = false;
  for (const std::string& word : arguments) {
    if (word == "--help") {
      std::fputs(kCheckUsage, stdout);
      return 0;
    }
    if (word != "-q" && word != "--quiet") {
      std::fprintf(stderr, "cbmtool: check: unknown argument '%s'\nTry 'cbmtool check --help'.\n",
                   word.c_str());
      return 2;
    }
    quiet = true;
  }
  Report report(quiet);
  const std::string catalogue = MapSystemPath(kCatalogueFile);
  struct stat info {};
  if (catalogue.empty() || stat(catalogue.c_str(), &info) != 0) {
    report.Problem(catalogue.empty() ? kCatalogueFile : catalogue,
                   "no catalogue; make one with cbmtool import");
    return 1;
  }
  if (!ReadWholeFile(catalogue)) {
    report.Problem(catalogue, std::string("cannot be read (") + std::strerror(errno) +
                                  "); the saver shows nothing");
    return 1;
  }
  ReadPictureNames();
  std::vector<std::string> shown_names;
  // The names lie end to end, each with its zero byte, and an empty name ends the list: for "ab"
  // and "c" the steps are 3 and 2 bytes, then the loop stops.
  for (const char* name = PictureNames; *name != '\0'; name += std::strlen(name) + 1) {
    shown_names.emplace_back(name);
  }
  if (shown_names.empty()) {
    report.Problem(catalogue, "the [Pictures] list is empty; the saver shows nothing");
    return 1;
  }
  const std::vector<std::string> all_names = AllPictureNames(catalogue);
  // Works by count: the shown names are taken to be the first of all of them, so with 5 shown out
  // of 7 the ones at index 5 and 6 are reported.
  for (std::size_t i = shown_names.size(); i < all_names.size(); ++i) {
    report.Problem(catalogue, "picture '" + all_names[i] + "' lies beyond the " +
                                  std::to_string(kPictureNamesSize) +
                                  " bytes of the name list and is never shown");
  }

  char picture_path[kSharedTextBufferSize];
  char temporary_path[kPicturePathSize];
  // Only the temporary path is used from this call, so an empty picture name will do.
  if (FormPicturePaths("", picture_path, temporary_path)) {
    const std::string temporary = MapSystemPath(temporary_path);
    std::string why;
    if (!TemporaryWritable(temporary, why)) {
      report.Problem(std::filesystem::path(temporary).parent_path().string(),
                     why + "; the saver cannot show any picture");
    }
  }

  const ScratchDirectory scratch;
  if (scratch.path().empty()) {
    std::fprintf(stderr, "cbmtool: check: cannot make a temporary directory: %s\n",
                 std::strerror(errno));
    return 1;
  }
  const std::string unpacked = scratch.path() + "/picture.bmp";
  {
    ProgressBar progress("checking", shown_names.size(), quiet);
    report.ShowProgress(&progress);
    for (const std::string& name : shown_names) {
      CheckPicture(name, unpacked, report);
      progress.Step();
    }
    // The bar is destroyed at the end of this block, so the report must let go of it first; the
    // block also ends the bar before the summary line is printed.
    report.ShowProgress(nullptr);
  }

  if (report.problems() == 0 && !quiet) {
    std::printf("%s: %zu pictures, every one shown\n", catalogue.c_str(), shown_names.size());
  }
  return report.problems() == 0 ? 0 : 1;
}
