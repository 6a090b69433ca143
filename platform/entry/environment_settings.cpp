/*
 * Reads three variables in turn and stops at the first malformed one, so `settings` may be partly
 * filled when the answer is false. An unset or empty variable keeps its default. The last check
 * ties them together: snapshots and a tick limit are refused without a screen size.
 */
#include "platform/entry/environment_settings.h"

#include <charconv>
#include <string_view>

namespace {

constexpr int kMaxScreenSide = 16384;

template <typename Number>
bool ParseWhole(std::string_view text, Number& value) {
  // The number must take up the whole text: "12a", " 12" and "+12" fail, as does a value too large
  // for the type.
  if (text.empty()) return false;
  auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  return failure == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool ReadEnvironmentSettings(const char* (*lookup)(const char*), EnvironmentSettings& settings,
                             std::string& error) {
  settings = EnvironmentSettings{};
  if (const char* screen = lookup("KOVASHOW_SCREEN"); screen && *screen) {
    std::string_view text(screen);
    std::size_t x = text.find_first_of("xX");
    int width = 0, height = 0;
    // "640x480" splits at index 3 into 640 and 480; "640x480x2" fails because "480x2" is not a
    // whole number.
    if (x == std::string_view::npos || !ParseWhole(text.substr(0, x), width) ||
        !ParseWhole(text.substr(x + 1), height) || width < 1 || height < 1 ||
        width > kMaxScreenSide || height > kMaxScreenSide) {
      error = "KOVASHOW_SCREEN=" + std::string(text) +
              ": expected WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxScreenSide);
      return false;
    }
    settings.headless_width = width;
    settings.headless_height = height;
  }
  if (const char* directory = lookup("KOVASHOW_SNAPSHOTS"); directory && *directory) {
    settings.snapshot_directory = directory;
  }
  if (const char* ticks = lookup("KOVASHOW_TICKS"); ticks && *ticks) {
    // Zero is refused because it stands for no limit.
    if (!ParseWhole(std::string_view(ticks), settings.tick_limit) || settings.tick_limit == 0) {
      error = std::string("KOVASHOW_TICKS=") + ticks + ": expected a whole number from 1";
      return false;
    }
  }
  bool headless = settings.headless_width.has_value();
  if (!headless && (!settings.snapshot_directory.empty() || settings.tick_limit != 0)) {
    error = "KOVASHOW_SNAPSHOTS and KOVASHOW_TICKS need the headless screen (KOVASHOW_SCREEN)";
    return false;
  }
  return true;
}
