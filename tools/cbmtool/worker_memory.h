// The second line of defence against a photo that takes more memory than its header promised:
// each photo worker's data (heap and private mappings) is bounded, so that a decoder that asks
// for more fails with "out of memory" and the worker goes on with the next photo.
#pragma once

#include <cstdint>

#include "tools/cbmtool/photo_conversion.h"

// The bound for pictures of `format`: what a whole decode may take, the libraries' own needs,
// and a few copies of the picture (as decoded, as a bitmap, while packed).
std::uint64_t WorkerMemoryBound(const PictureFormat& format);

// Bounds this process's data to `bytes` (not in a build with AddressSanitizer); false when the
// system refuses.
bool BoundWorkerMemory(std::uint64_t bytes);
