// A world for the photo tools: a Windows directory of its own (KOVASHOW_WINDIR), a folder of
// photos made here with libvips, cbmtool and the saver run as processes, and the saver's
// snapshots read back as pixels.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/scoped_windows_directory.h"

using Rgb = std::array<int, 3>;

// A photo to write: its pixels (red, green, blue, alpha) and what the file says about it.
struct PhotoSpec {
  int width = 8;
  int height = 8;
  std::function<std::array<int, 4>(int x, int y)> pixel = [](int, int) {
    return std::array<int, 4>{128, 128, 128, 255};
  };
  int orientation = 0;      // EXIF orientation, 0: none written
  std::string description;  // EXIF ImageDescription; the Title text of a PNG
  std::string date_taken;   // EXIF DateTimeOriginal, "YYYY:MM:DD HH:MM:SS"
  // A colour profile libvips knows ("p3"): the pixels are converted into it, and the file
  // carries it.
  std::string profile;
};

struct ToolRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

class PhotoWorld {
 public:
  PhotoWorld();
  ~PhotoWorld();
  PhotoWorld(const PhotoWorld&) = delete;
  PhotoWorld& operator=(const PhotoWorld&) = delete;

  const std::filesystem::path& windows_directory() const { return windows_directory_.path(); }
  std::filesystem::path photos() const { return windows_directory() / "photos"; }
  std::filesystem::path pictures() const { return windows_directory() / "pictures"; }

  // Writes the photo at `name` below photos(); the file's type follows its extension.
  void WritePhoto(const std::string& name, const PhotoSpec& spec) const;
  void WriteFile(const std::filesystem::path& path, const std::string& bytes) const;
  std::string ReadFile(const std::filesystem::path& path) const;

  // cbmtool with `arguments` (a shell text), run in photos(), after the shell commands `setup`.
  ToolRun Cbmtool(const std::string& arguments, const std::string& setup = "") const;

  // Runs the saver on a headless screen of width x height for `ticks` pictures, titles off,
  // pictures centred or stretched over the screen; returns the snapshot files, one per tick.
  std::vector<std::filesystem::path> RunSaver(int width, int height, int ticks,
                                              bool full_screen = false) const;

  // The [Pictures] section as the catalogue lists it: name and title, in order.
  std::vector<std::pair<std::string, std::string>> CatalogueEntries() const;
  // Every regular file below pictures(), by name, with its bytes.
  std::map<std::string, std::string> PictureFiles() const;

 private:
  ScopedWindowsDirectory windows_directory_;
};

// The pixel at (x, y) of a PNG snapshot.
Rgb SnapshotPixel(const std::filesystem::path& png, int x, int y);

// Whether every channel of `a` lies within `tolerance` of `b`.
bool Near(const Rgb& a, const Rgb& b, int tolerance = 60);
