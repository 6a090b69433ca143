// A saver world for in-process tests: a headless screen, a Windows directory of its own with a
// catalogue of packed pictures and the saver's settings, and the module's registration. Each
// test makes one; it puts everything back when it goes.
//
//   SaverWorld world(1024, 768);
//   world.write_catalogue({Picture("harbour", "The harbour", SolidPicture(64, 48, kRed))});
//   world.write_settings({.speed = 5});
//   HWND saver = world.open_saver();     // CreateSaverWindow: the first tick is posted
//   world.run_ticks(1);
//   EXPECT_EQ(world.pixel(512, 384), kRed);
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "tests/support/headless_session.h"
#include "tests/support/scoped_windows_directory.h"
#include "tests/support/test_bitmaps.h"

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kRed = 0xFF0000;
inline constexpr std::uint32_t kGreen = 0x00FF00;
inline constexpr std::uint32_t kBlue = 0x0000FF;
inline constexpr std::uint32_t kYellow = 0xFFFF00;

struct CatalogueEntry {
  enum class Kind {
    Packed,   // the picture packed into "<name>.cbm"
    Missing,  // listed, but no ".cbm" file
    Corrupt,  // a ".cbm" file cut short, so that what it unpacks to does not load
  };
  std::string name;
  std::string title;
  Kind kind = Kind::Packed;
  BmpPicture picture;
  std::filesystem::path bmp_file;  // when not empty, packed instead of `picture`
};

CatalogueEntry Picture(std::string name, std::string title, BmpPicture picture);
CatalogueEntry PictureFile(std::string name, std::string title, std::filesystem::path bmp_file);
CatalogueEntry MissingPicture(std::string name, std::string title);
CatalogueEntry CorruptPicture(std::string name, std::string title, BmpPicture picture);

// The keys of the saver's section in "control.ini"; a negative value leaves the key out.
struct SettingsText {
  int speed = 5;
  int full_screen = 0;
  int show_text = 0;
  int password_protected = -1;
};

class SaverWorld {
 public:
  explicit SaverWorld(int width = 1024, int height = 768);
  ~SaverWorld();
  SaverWorld(const SaverWorld&) = delete;
  SaverWorld& operator=(const SaverWorld&) = delete;

  HeadlessSession& session() { return session_; }
  HeadlessScreen& screen() { return session_.screen(); }
  std::uint32_t pixel(int x, int y) { return screen().pixel(x, y); }
  HINSTANCE instance() const { return instance_; }
  const std::filesystem::path& windows_directory() const { return windows_directory_.path(); }
  const std::filesystem::path& picture_directory() const { return pictures_; }

  // The catalogue and its picture files, in picture_directory() or, when given, in `directory`
  // (which then is the catalogue's "Dest").
  void write_catalogue(const std::vector<CatalogueEntry>& entries,
                       const std::filesystem::path& directory = {});
  void write_settings(const SettingsText& settings);

  // CreateSaverWindow with no previous instance; the saver window, or 0.
  HWND open_saver();
  // Runs the loop until `count` more slide ticks (WM_TIMER handled by the saver window) have
  // passed; false when the loop ended or starved first, or the virtual clock passed a week.
  bool run_ticks(int count);
  // Runs the loop until the saver window is gone (or a virtual hour has passed).
  bool run_until_closed();

  int ticks() const { return static_cast<int>(tick_times_.size()); }
  // The virtual time of every slide tick so far.
  const std::vector<std::uint64_t>& tick_times() const { return tick_times_; }

  // Called after every message the loop dispatches (the module's own loops included).
  void on_dispatch(std::function<void(const MSG&)> observer) { on_dispatch_ = std::move(observer); }

  // The width and height of `text` in the system font, as DrawText draws it.
  POINT text_extent(const std::string& text);

 private:
  HeadlessSession session_;
  HINSTANCE instance_ = 0;
  ScopedWindowsDirectory windows_directory_;
  std::filesystem::path pictures_;
  std::vector<std::uint64_t> tick_times_;
  std::function<void(const MSG&)> on_dispatch_;
};
