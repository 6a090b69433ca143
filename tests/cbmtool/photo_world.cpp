/*
 * Builds the inputs for the photo tool tests, runs the two programs on them and reads back what
 * they leave. Everything lives under one Windows directory: photos and settings are written there,
 * the programs run through the shell, and their output files, catalogue and pictures are read from
 * the same place afterwards. Setup failures throw, while the exit code of cbmtool is handed back
 * for the test to judge.
 */
#include "tests/cbmtool/photo_world.h"

#include <sys/wait.h>
#include <vips/vips.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/kernel/profile_text.h"

namespace fs = std::filesystem;

namespace {

void StartVips() {
  // The static runs the initialisation once and keeps its result, so later calls cost nothing, and
  // after a failed start each call throws again.
  static const bool started = VIPS_INIT("cbmtool_photo_tests") == 0;
  if (!started) throw std::runtime_error("libvips does not start");
}

std::string Slurp(const fs::path& path) {
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

PhotoWorld::PhotoWorld() {
  StartVips();
  fs::create_directories(photos());
}

PhotoWorld::~PhotoWorld() = default;

void PhotoWorld::WritePhoto(const std::string& name, const PhotoSpec& spec) const {
  const fs::path path = photos() / name;
  fs::create_directories(path.parent_path());
  std::vector<unsigned char> pixels(static_cast<std::size_t>(spec.width * spec.height * 4));
  for (int y = 0; y < spec.height; ++y) {
    for (int x = 0; x < spec.width; ++x) {
      const std::array<int, 4> p = spec.pixel(x, y);
      for (int c = 0; c < 4; ++c) {
        // Rows follow one another with four bytes per pixel: at width 8, the alpha of pixel (2, 1)
        // is byte (1 * 8 + 2) * 4 + 3 = 43. The cast keeps the low eight bits, so 256 would become
        // 0.
        pixels[static_cast<std::size_t>((y * spec.width + x) * 4 + c)] =
            static_cast<unsigned char>(p[static_cast<std::size_t>(c)]);
      }
    }
  }
  VipsImage* image = vips_image_new_from_memory_copy(pixels.data(), pixels.size(), spec.width,
                                                     spec.height, 4, VIPS_FORMAT_UCHAR);
  if (image == nullptr) throw std::runtime_error("cannot make a photo");
  image->Type = VIPS_INTERPRETATION_sRGB;
  const std::string extension = path.extension().string();
  VipsImage* saved = image;
  if (extension == ".jpg") {
    // No alpha in a JPEG.
    if (vips_extract_band(image, &saved, 0, "n", 3, nullptr) != 0) throw std::runtime_error("band");
    // The new image holds its own reference to its source, so ours can go. From here on `saved` is
    // the one reference to release.
    g_object_unref(image);
  }
  if (!spec.profile.empty()) {
    VipsImage* converted = nullptr;
    if (vips_icc_transform(saved, &converted, spec.profile.c_str(), "input_profile", "srgb",
                           nullptr) != 0) {
      throw std::runtime_error("cannot convert to " + spec.profile);
    }
    g_object_unref(saved);
    saved = converted;
  }
  // Metadata goes on last, so that it lands on the image that is actually written, after band
  // extraction and conversion.
  if (spec.orientation != 0) vips_image_set_int(saved, "orientation", spec.orientation);
  // A PNG keeps the description as its Title text, byte for byte; libvips writes EXIF texts
  // in ASCII only.
  if (!spec.description.empty()) {
    vips_image_set_string(
        saved, extension == ".png" ? "png-comment-0-Title" : "exif-ifd0-ImageDescription",
        spec.description.c_str());
  }
  if (!spec.date_taken.empty()) {
    vips_image_set_string(saved, "exif-ifd2-DateTimeOriginal", spec.date_taken.c_str());
  }
  // WebP is lossy by default, which would shift the colours the tests compare.
  const int failed = extension == ".webp"
                         ? vips_webpsave(saved, path.c_str(), "lossless", TRUE, nullptr)
                         : vips_image_write_to_file(saved, path.c_str(), nullptr);
  g_object_unref(saved);
  if (failed != 0)
    throw std::runtime_error("cannot write " + path.string() + ": " + vips_error_buffer());
}

void PhotoWorld::WriteFile(const fs::path& path, const std::string& bytes) const {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string PhotoWorld::ReadFile(const fs::path& path) const { return Slurp(path); }

// `setup` stands directly before the program in the command line: a variable assignment there
// applies to the tool alone, while a full command must end with its own separator. Only the tool's
// output is redirected into the two files.
ToolRun PhotoWorld::Cbmtool(const std::string& arguments, const std::string& setup) const {
  const fs::path out = windows_directory() / "tool.out";
  const fs::path err = windows_directory() / "tool.err";
  // No display unless `setup` names one: the picture size then does not depend on the desktop.
  const std::string command = "cd '" + photos().string() + "' && export DISPLAY=; " + setup +
                              " '" CBMTOOL_PATH "' " + arguments + " >'" + out.string() + "' 2>'" +
                              err.string() + "'";
  const int status = std::system(command.c_str());
  ToolRun run;
  // system() returns a wait status, not an exit code: on Linux, exit code 3 arrives as 768.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = Slurp(out);
  run.err = Slurp(err);
  return run;
}

std::vector<fs::path> PhotoWorld::RunSaver(int width, int height, int ticks,
                                           bool full_screen) const {
  WriteFile(windows_directory() / "control.ini",
            std::string("[Zentor Screen Saver]\nSpeed=1\nShow Text=0\nFull Screen=") +
                (full_screen ? "1" : "0") + "\n");
  const fs::path snapshots = windows_directory() / "snapshots";
  // Snapshots of an earlier, longer run would otherwise remain beside the new ones.
  fs::remove_all(snapshots);
  fs::create_directories(snapshots);
  const std::string command = "KOVASHOW_SCREEN=" + std::to_string(width) + "x" +
                              std::to_string(height) + " KOVASHOW_TICKS=" + std::to_string(ticks) +
                              " KOVASHOW_SNAPSHOTS='" + snapshots.string() +
                              "' '" KOVASHOW_PROGRAM "' /s >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("the saver failed");
  std::vector<fs::path> files;
  // The names are computed, not listed: tick 7 gives tick-0007.png. A snapshot that was not
  // written shows up only when SnapshotPixel fails to open it.
  for (int i = 1; i <= ticks; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "tick-%04d.png", i);
    files.push_back(snapshots / name);
  }
  return files;
}

std::vector<std::pair<std::string, std::string>> PhotoWorld::CatalogueEntries() const {
  const ProfileText catalogue(Slurp(windows_directory() / "kovashow.ini"));
  std::vector<std::pair<std::string, std::string>> entries;
  for (const std::string& key : catalogue.KeyNames("Pictures")) {
    entries.emplace_back(key, catalogue.Value("Pictures", key).value_or("?"));
  }
  return entries;
}

std::map<std::string, std::string> PhotoWorld::PictureFiles() const {
  std::map<std::string, std::string> files;
  // Iterating a missing directory would throw; here it counts as no pictures.
  if (!fs::is_directory(pictures())) return files;
  for (const auto& entry : fs::directory_iterator(pictures())) {
    if (entry.is_regular_file()) files[entry.path().filename().string()] = Slurp(entry.path());
  }
  return files;
}

Rgb SnapshotPixel(const fs::path& png, int x, int y) {
  // A free function may be called with no PhotoWorld alive, so it starts libvips itself.
  StartVips();
  VipsImage* image = vips_image_new_from_file(png.c_str(), nullptr);
  if (image == nullptr) throw std::runtime_error("cannot read " + png.string());
  double* values = nullptr;
  int count = 0;
  // libvips allocates `values`, one double per band, and the caller frees it. Fewer than three
  // bands, as in a greyscale image, is an error; alpha is ignored.
  const int failed = vips_getpoint(image, &values, &count, x, y, nullptr);
  g_object_unref(image);
  if (failed != 0 || count < 3) throw std::runtime_error("cannot read a pixel of " + png.string());
  const Rgb rgb{static_cast<int>(values[0]), static_cast<int>(values[1]),
                static_cast<int>(values[2])};
  g_free(values);
  return rgb;
}

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
  for (std::size_t i = 0; i < 3; ++i) {
    // The bound is inclusive: with tolerance 60, 128 matches 188 but not 189.
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  }
  return true;
}
