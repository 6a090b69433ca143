// Icons as the platform holds them once loaded: 32-bit pixels with a transparency mask.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/resources.h"
#include "platform/types.h"

struct IconImage {
  int width = 0;
  int height = 0;
  // width x height pixels, top row first: 0x00RRGGBB, or kTransparentPixel where the background
  // shows through.
  std::vector<std::uint32_t> pixels;
};

inline constexpr std::uint32_t kTransparentPixel = 0xFF000000u;

// A module's icon resource as an image: each row's characters '0'-'9', 'A'-'F' (or 'a'-'f') pick
// one of the 16 colours; '.', any other character and the part of a row that is missing are
// transparent. Sizes are taken from 0 to 256 pixels; none outside.
IconImage IconFromResource(const IconResource& resource);

// The system icons, 32 x 32, drawn here: IDI_APPLICATION (a window), IDI_HAND (a stop sign: a
// red disc with a white cross), IDI_QUESTION (a green disc with a white '?'), IDI_EXCLAMATION (a
// yellow triangle with a black '!'), IDI_ASTERISK (a blue disc with a white 'i'). An empty
// image for any other id.
IconImage SystemIcon(WORD id);
