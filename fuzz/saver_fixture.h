// The saver as the fuzz targets drive it: one saver world on a small headless screen for the
// whole run (a Windows directory of its own, the module registered, the saver window open), and
// the checks every input must pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/support/saver_world.h"

// The world, made at the first call with `catalogue` (a picture directory "pictures" below the
// Windows directory) and show_text on; later calls give the same world.
SaverWorld& FuzzWorld(const std::vector<CatalogueEntry>& catalogue);

// Replaces the file at `path` with the input's bytes; aborts when it cannot.
void WriteInput(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);

// One tick of the saver window (ShowNextPicture); false when it left an object behind, counting
// the loaded picture's block (CurrentPicture) as the one thing a tick keeps.
bool CheckedTick();
