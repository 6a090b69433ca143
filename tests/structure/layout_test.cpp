// The layout that docs/structure.md and the README describe, checked so that they stay true:
// every #include against the map's table, and every test suite named after its folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct MapRow {
  std::string folder;                 // "slideshow/"
  std::vector<std::string> patterns;  // "codec/", "platform/*.h", "<SDL>", "*"
};

fs::path SourceRoot() {
  const char* root = std::getenv("KOVASHOW_SOURCE_DIR");
  return root ? fs::path(root) : fs::path(".");
}

// The rows of the table under "Who may include what": the first cell names the folder, the
// last lists what it may include, each in backticks.
std::vector<MapRow> ReadMap(const fs::path& file) {
  std::ifstream in(file);
  const std::regex quoted("`([^`]+)`");
  std::vector<MapRow> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("| `", 0) != 0) continue;
    const std::string first = line.substr(0, line.find(" | "));
    const std::string last = line.substr(line.rfind(" | "));
    MapRow row;
    std::smatch match;
    if (std::regex_search(first, match, quoted)) row.folder = match[1];
    for (std::sregex_iterator it(last.begin(), last.end(), quoted), end; it != end; ++it) {
      row.patterns.push_back((*it)[1]);
    }
    rows.push_back(row);
  }
  return rows;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

bool Allows(const std::string& pattern, const std::string& include, bool angled) {
  if (pattern == "*") return true;
  if (angled) return pattern == "<SDL>" && StartsWith(include, "SDL");
  const std::size_t star = pattern.find("*.h");
  if (star != std::string::npos) {
    const std::string folder = pattern.substr(0, star);
    return StartsWith(include, folder) && include.find('/', folder.size()) == std::string::npos;
  }
  return pattern.back() == '/' && StartsWith(include, pattern);
}

// The row of the longest folder that holds `file`; null when no row does.
const MapRow* RowOf(const std::vector<MapRow>& rows, const std::string& file) {
  const MapRow* best = nullptr;
  for (const MapRow& row : rows) {
    if (StartsWith(file, row.folder) && (!best || row.folder.size() > best->folder.size())) {
      best = &row;
    }
  }
  return best;
}

bool IsSource(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".cpp" || extension == ".c";
}

// The project's own includes ("dir/file.h") and SDL's (<SDL.h>): the only angled includes the
// map restricts.
std::vector<std::string> BrokenIncludes(const std::vector<MapRow>& rows, const fs::path& root,
                                        const std::string& file) {
  const MapRow* row = RowOf(rows, file);
  if (!row) return {file + ": no row of the map holds this folder"};
  const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  std::ifstream in(root / file);
  std::vector<std::string> broken;
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (!std::regex_search(line, match, include_line)) continue;
    const bool angled = match[1] == "<";
    const std::string include = match[2];
    if (angled && !StartsWith(include, "SDL")) continue;
    const bool allowed = std::any_of(row->patterns.begin(), row->patterns.end(),
                                     [&](const std::string& p) { return Allows(p, include, angled); });
    if (!allowed) broken.push_back(file + " includes " + include);
  }
  return broken;
}

TEST(structure_layout, EverySourceIncludesOnlyWhatItsFolderMay) {
  const fs::path root = SourceRoot();
  const std::vector<MapRow> rows = ReadMap(root / "docs/structure.md");
  ASSERT_FALSE(rows.empty()) << "no table in docs/structure.md";

  std::vector<std::string> broken;
  std::size_t files = 0;
  for (const MapRow& row : rows) {
    if (!fs::is_directory(root / row.folder)) broken.push_back(row.folder + ": no such folder");
  }
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name.front() == '.' || StartsWith(name, "build"))) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !IsSource(it->path())) continue;
    ++files;
    const std::string file = fs::relative(it->path(), root).generic_string();
    for (std::string& b : BrokenIncludes(rows, root, file)) broken.push_back(std::move(b));
  }
  EXPECT_GT(files, 0u);
  std::ostringstream listing;
  for (const std::string& b : broken) listing << "\n  " << b;
  EXPECT_TRUE(broken.empty()) << "against docs/structure.md:" << listing.str();
}

// `ctest -R slideshow` runs the slide show's tests: each suite in tests/FOLDER/ is FOLDER or
// starts with FOLDER_. The end-to-end folders name their tests in CMake (e2e_saver.GROUP.CASE).
TEST(structure_layout, EveryTestSuiteStartsWithItsFolder) {
  const fs::path tests = SourceRoot() / "tests";
  const std::regex suite_line(R"(^\s*(TEST|TEST_F|TEST_P)\(\s*(\w+))");
  std::vector<std::string> misnamed;
  for (const auto& entry : fs::recursive_directory_iterator(tests)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
    const std::string folder = entry.path().parent_path().filename().string();
    if (StartsWith(folder, "e2e_")) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch match;
      if (!std::regex_search(line, match, suite_line)) continue;
      const std::string suite = match[2];
      if (suite != folder && !StartsWith(suite, folder + "_")) {
        misnamed.push_back(fs::relative(entry.path(), tests).generic_string() + ": " + suite);
      }
    }
  }
  std::ostringstream listing;
  for (const std::string& m : misnamed) listing << "\n  " << m;
  EXPECT_TRUE(misnamed.empty()) << "suites not named after their folder:" << listing.str();
}

}  // namespace
