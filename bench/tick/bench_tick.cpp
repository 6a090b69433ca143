// The time of one slide tick, all of it: the picture file unpacked into the temporary bitmap
// file, that file loaded, the palette realised, the screen filled and the picture, its title
// and the banner drawn. Two cases: a 1920 x 1080 24-bit picture on a screen of that size, and a
// 1024 x 768 8-bit picture with 256 colours on a 1024 x 768 screen. Then whole shows at
// 1920 x 1080 and 3840 x 2160.
//
// Beside each, the same tick without the unpack (the picture file is missing, so the temporary
// bitmap file left by an earlier unpack is loaded and drawn again, as the saver does): the
// share of loading and drawing.
//
// The pictures are the photographs bench/run.sh prepares (photo24-*.bmp, photo8-*.bmp in
// KOVASHOW_BENCH_PICTURES, the 3840 x 2160 ones in its 4k/); without it, pictures made here of the same sizes and depths, with
// gradients and fine detail so that they neither pack to nothing nor look like noise.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "slideshow/picture_catalogue.h"
#include "slideshow/slide_renderer.h"
#include "tests/support/saver_world.h"

namespace fs = std::filesystem;

namespace {

// The first file of the benchmark pictures that begins with `prefix`, or none.
fs::path BenchPicture(const std::string& prefix) {
  const char* directory = std::getenv("KOVASHOW_BENCH_PICTURES");
  if (!directory || !fs::is_directory(directory)) return {};
  fs::path found;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".bmp" &&
        (found.empty() || entry.path() < found)) {
      found = entry.path();
    }
  }
  return found;
}

BmpPicture MadePicture(int width, int height, int bits) {
  BmpPicture picture;
  picture.width = width;
  picture.height = height;
  picture.bits = bits;
  if (bits == 8) {
    for (std::uint32_t i = 0; i < 256; ++i) picture.palette.push_back(i << 16 | (255 - i) << 8 | i / 2);
    picture.pixel = [](int x, int y) {
      return static_cast<std::uint32_t>((x / 3 + y / 5 + ((x * y) % 7)) & 0xFF);
    };
  } else {
    picture.pixel = [width, height](int x, int y) {
      const auto r = static_cast<std::uint32_t>(x * 255 / width);
      const auto g = static_cast<std::uint32_t>(y * 255 / height);
      const auto b = static_cast<std::uint32_t>(((x ^ y) & 0x3F) + 96);
      return r << 16 | g << 8 | b;
    };
  }
  return picture;
}

enum class Unpack { Yes, No };

void Tick(benchmark::State& state, int width, int height, int bits, const char* photo_prefix,
          Unpack unpack) {
  SaverWorld world(width, height);
  const fs::path photo = BenchPicture(photo_prefix);
  const CatalogueEntry picture =
      photo.empty() ? Picture("picture", "A picture", MadePicture(width, height, bits))
                    : PictureFile("picture", "A picture", photo);
  world.write_catalogue({picture});
  world.write_settings({.speed = 5, .full_screen = 0, .show_text = 1});
  const HWND saver = world.open_saver();
  if (!saver) {
    state.SkipWithError("no saver window");
    return;
  }
  ShowNextPicture(saver);  // unpacks the temporary bitmap file once
  if (unpack == Unpack::No) {
    world.write_catalogue({MissingPicture("picture", "A picture")});
    fs::remove(world.picture_directory() / "picture.cbm");
  }
  state.SetLabel(photo.empty() ? "made here" : photo.filename().string());
  for (auto _ : state) ShowNextPicture(saver);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_Tick_1920x1080_24bit(benchmark::State& state) {
  Tick(state, 1920, 1080, 24, "photo24-", Unpack::Yes);
}
void BM_Tick_1024x768_8bit(benchmark::State& state) {
  Tick(state, 1024, 768, 8, "photo8-", Unpack::Yes);
}
void BM_LoadAndDraw_1920x1080_24bit(benchmark::State& state) {
  Tick(state, 1920, 1080, 24, "photo24-", Unpack::No);
}
void BM_LoadAndDraw_1024x768_8bit(benchmark::State& state) {
  Tick(state, 1024, 768, 8, "photo8-", Unpack::No);
}

// The 24-bit photographs of the benchmark pictures (in `subdirectory` of them, when given), as
// a catalogue; one picture made here when there are none.
std::vector<CatalogueEntry> ShowPictures(const std::string& subdirectory, int width, int height) {
  const char* directory = std::getenv("KOVASHOW_BENCH_PICTURES");
  std::vector<CatalogueEntry> pictures;
  const fs::path where = directory != nullptr ? fs::path(directory) / subdirectory : fs::path();
  if (directory != nullptr && fs::is_directory(where)) {
    std::vector<fs::path> photos;
    for (const auto& entry : fs::directory_iterator(where)) {
      if (entry.path().filename().string().rfind("photo24-", 0) == 0) {
        photos.push_back(fs::absolute(entry.path()));
      }
    }
    std::sort(photos.begin(), photos.end());
    for (const fs::path& photo : photos) {
      pictures.push_back(PictureFile(photo.stem().string(), photo.stem().string(), photo));
    }
  }
  if (pictures.empty()) {
    pictures.push_back(Picture("picture", "A picture", MadePicture(width, height, 24)));
  }
  return pictures;
}

// A show of `ticks` ticks over the 24-bit photographs, as the saver runs it: the next picture
// prepared on the worker while one shows. Reported per tick: the CPU time of the thread that
// handles the messages (message_thread_ms, what input waits on), the wall time, and the
// process's peak resident memory.
void Show(benchmark::State& state, int width, int height, const std::string& subdirectory,
          int ticks) {
  const std::vector<CatalogueEntry> pictures = ShowPictures(subdirectory, width, height);
  double thread_seconds = 0;
  double wall_seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SaverWorld world(width, height);
    world.write_catalogue(pictures);
    world.write_settings({.speed = 5, .full_screen = 0, .show_text = 1});
    state.ResumeTiming();
    // As the program starts: the first picture unpacks while the screen starts.
    PrepareFirstPicture();
    if (!world.open_saver()) {
      state.SkipWithError("no saver window");
      return;
    }
    timespec before{};
    timespec after{};
    const auto wall_before = std::chrono::steady_clock::now();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    if (!world.run_ticks(ticks)) state.SkipWithError("the show stopped");
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    wall_seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
    thread_seconds += static_cast<double>(after.tv_sec - before.tv_sec) +
                      static_cast<double>(after.tv_nsec - before.tv_nsec) * 1e-9;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double all_ticks = static_cast<double>(state.iterations()) * ticks;
  state.counters["message_thread_ms_per_tick"] = 1000.0 * thread_seconds / all_ticks;
  // The virtual clock brings each tick at once, so a tick waits for its preparation: the wall
  // time per tick is that of an unpack, the message thread's share the rest.
  state.counters["wall_ms_per_tick"] = 1000.0 * wall_seconds / all_ticks;
  state.counters["peak_rss_mib"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_Show30Ticks_1920x1080_24bit(benchmark::State& state) { Show(state, 1920, 1080, "", 30); }
// The same at 3840 x 2160, fewer ticks for the four times longer unpacks (run last, as it
// raises the process's peak memory).
void BM_Show10Ticks_3840x2160_24bit(benchmark::State& state) {
  Show(state, 3840, 2160, "4k", 10);
}

BENCHMARK(BM_Tick_1920x1080_24bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tick_1024x768_8bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndDraw_1920x1080_24bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndDraw_1024x768_8bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Show30Ticks_1920x1080_24bit)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Show10Ticks_3840x2160_24bit)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
