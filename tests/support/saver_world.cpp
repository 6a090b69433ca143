/*
 * Builds the files and module state that a saver window needs, then drives its message loop on
 * virtual time. The constructor registers the module and resets its globals; a test then writes
 * the catalogue and settings and opens the saver. A dispatch observer records the time of slide
 * ticks, and run_ticks watches that record to know when to stop. Since the saver's state lives in
 * globals, the destructor has to clear it before the next world is made.
 */
#include "tests/support/saver_world.h"

#include <fstream>
#include <stdexcept>
#include <utility>

#include "codec/picture_file.h"
#include "common/saver_strings.h"
#include "common/shared_values.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user/user_extras.h"
#include "shell/default_handling/saver_default_proc.h"
#include "shell/main_routine.h"
#include "slideshow/bitmap_file.h"
#include "slideshow/first_picture_refresh.h"
#include "slideshow/picture_catalogue.h"
#include "slideshow/picture_preparation.h"
#include "tests/support/saver_module.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kWeekMs = 7ull * 24 * 60 * 60 * 1000;
constexpr std::uint64_t kHourMs = 60ull * 60 * 1000;

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Writes the entry's own picture to a temporary bitmap, packs it and removes the bitmap again. A
// bitmap file supplied by the test is packed from where it lies and is kept.
void PackInto(const fs::path& directory, const CatalogueEntry& entry) {
  fs::path bmp = entry.bmp_file;
  if (bmp.empty()) {
    bmp = directory / (entry.name + ".bmp");
    WriteFile(bmp, MakeBmp(entry.picture));
  }
  const fs::path cbm = directory / (entry.name + ".cbm");
  if (PackPictureFile(bmp.c_str(), cbm.c_str()) != 0) {
    throw std::runtime_error("cannot pack " + cbm.string());
  }
  if (entry.bmp_file.empty()) fs::remove(bmp);
  // Cutting after packing leaves a file that starts correctly but ends early: 1001 bytes become
  // 500.
  if (entry.kind == CatalogueEntry::Kind::Corrupt) fs::resize_file(cbm, fs::file_size(cbm) / 2);
}

// Module-level values of the saver that outlive a window, back to how the module starts.
void ResetSaverState() {
  SaverWindow = 0;
  SaverHelpMessage = 0;
  ClosePending = 0;
  CursorTracked = 0;
  TrackedCursorPos = {0, 0};
}

}  // namespace

CatalogueEntry Picture(std::string name, std::string title, BmpPicture picture) {
  return {std::move(name), std::move(title), CatalogueEntry::Kind::Packed, std::move(picture), {}};
}

CatalogueEntry PictureFile(std::string name, std::string title, fs::path bmp_file) {
  return {std::move(name), std::move(title), CatalogueEntry::Kind::Packed, {},
          std::move(bmp_file)};
}

CatalogueEntry MissingPicture(std::string name, std::string title) {
  return {std::move(name), std::move(title), CatalogueEntry::Kind::Missing, {}, {}};
}

CatalogueEntry CorruptPicture(std::string name, std::string title, BmpPicture picture) {
  return {std::move(name), std::move(title), CatalogueEntry::Kind::Corrupt, std::move(picture),
          {}};
}

SaverWorld::SaverWorld(int width, int height) : session_(width, height) {
  pictures_ = windows_directory_.path() / "pictures";
  fs::create_directory(pictures_);

  // This also loads SaverAppName, which write_settings uses as its section name.
  instance_ = StartSaverModule();
  ResetSaverState();
  SetDispatchObserver([this](const MSG& msg) {
    // Timers without a window, such as the one that plays a ScriptedUser's steps, have hwnd 0 and
    // must not count as slide ticks.
    if (msg.message == WM_TIMER && msg.hwnd != 0 && msg.hwnd == SaverWindow) {
      tick_times_.push_back(session_.now_ms());
    }
    // Runs after the tick is recorded, so a test's observer already sees the current tick in
    // ticks().
    if (on_dispatch_) on_dispatch_(msg);
  });
}

SaverWorld::~SaverWorld() {
  // The observer captures this world, so it is removed before the teardown below and before the
  // members go.
  SetDispatchObserver(nullptr);
  // As after a decided close: the loss of activation that comes with the destruction must not
  // start a password check.
  ClosePending = 1;
  if (SaverWindow != 0 && IsWindow(SaverWindow)) DestroyWindow(SaverWindow);
  if (CurrentPicture) {
    FreePackedDib(CurrentPicture);
    CurrentPicture = nullptr;
  }
  // A saver window left open may have a preparation running in this world's directory, and
  // its end a refresh of the picture cache.
  DropPreparedPicture();
  FinishFirstPictureCacheRefresh();
  ResetSaverState();
}

void SaverWorld::write_catalogue(const std::vector<CatalogueEntry>& entries,
                                 const fs::path& directory) {
  // Without a directory the pictures go to the world's own one. The same path is written as Dest
  // and used for packing, so the catalogue and the files agree.
  const fs::path& dest = directory.empty() ? pictures_ : directory;
  std::ofstream ini(windows_directory_.path() / kCatalogueFile, std::ios::trunc);
  ini << "[Pictures]\n";
  for (const CatalogueEntry& entry : entries) ini << entry.name << '=' << entry.title << '\n';
  ini << "[Paths]\nDest=" << dest.string() << '\n';
  if (!ini) throw std::runtime_error("cannot write the catalogue");
  for (const CatalogueEntry& entry : entries) {
    // A missing picture keeps its line in the catalogue but gets no file.
    if (entry.kind != CatalogueEntry::Kind::Missing) PackInto(dest, entry);
  }
}

void SaverWorld::write_settings(const SettingsText& settings) {
  std::ofstream ini(windows_directory_.path() / "control.ini", std::ios::trunc);
  ini << '[' << SaverAppName << "]\n";
  if (settings.speed >= 0) ini << "Speed=" << settings.speed << '\n';
  if (settings.full_screen >= 0) ini << "Full Screen=" << settings.full_screen << '\n';
  if (settings.show_text >= 0) ini << "Show Text=" << settings.show_text << '\n';
  if (settings.password_protected >= 0) {
    ini << "PWProtected=" << settings.password_protected << '\n';
  }
  if (!ini) throw std::runtime_error("cannot write control.ini");
}

HWND SaverWorld::open_saver() {
  return CreateSaverWindow(instance_, 0) ? SaverWindow : static_cast<HWND>(0);
}

bool SaverWorld::run_ticks(int count) {
  // The count is relative to the ticks already seen: with 3 recorded and a count of 2, the loop
  // runs until there are 5.
  const int target = ticks() + count;
  try {
    return session_.run_until([&] { return ticks() >= target; }, session_.now_ms() + kWeekMs);
  } catch (const HeadlessSession::Starved&) {
    return false;
  }
}

bool SaverWorld::run_until_closed() {
  // The handle is copied so that the loop keeps asking about this window even if the global
  // changes meanwhile.
  const HWND saver = SaverWindow;
  try {
    return session_.run_until([&] { return !IsWindow(saver); }, session_.now_ms() + kHourMs);
  } catch (const HeadlessSession::Starved&) {
    // Running out of messages is no failure in itself; what counts is whether the window is gone.
    return !IsWindow(saver);
  }
}

POINT SaverWorld::text_extent(const std::string& text) {
  const HDC dc = GetDC(SaverWindow);
  const DWORD extent = GetTextExtent(dc, text.c_str(), static_cast<INT>(text.size()));
  ReleaseDC(SaverWindow, dc);
  // The extent packs the width into the low word and the height into the high word: 0x00100040 is
  // 64 wide and 16 high.
  return {static_cast<INT>(LOWORD(extent)), static_cast<INT>(HIWORD(extent))};
}
