// The fixed numbers of the picture file format (described in codec/FORMAT.md). Everything that
// can be derived is derived here from the defining constants and tied down by static asserts.
#pragma once

#include <array>
#include <cstddef>

#include "platform/types.h"

namespace picture_format {

// Symbols (FORMAT.md, "Symbols").
inline constexpr int SymbolCount = 629;
inline constexpr int EndSymbol = 256;
inline constexpr int FirstMatchSymbol = 257;
inline constexpr int MinMatchLength = 3;
inline constexpr int MaxMatchLength = 64;
inline constexpr int LengthsPerClass = MaxMatchLength - MinMatchLength + 1;

// Tree (FORMAT.md, "The adaptive code"): internal nodes 1 to 628, leaves 629 to 1257.
inline constexpr int RootNode = 1;
inline constexpr int FirstLeafNode = SymbolCount;
inline constexpr int NodeCount = 2 * SymbolCount - 1;
inline constexpr int RescaleRootCount = 2000;

// Distance classes (FORMAT.md, "Gaps"): the extra-bit counts define the format.
inline constexpr int ClassCount = 6;
inline constexpr std::array<int, ClassCount> ClassExtraBits = {4, 6, 8, 10, 12, 14};

constexpr int GapValueCount() {
  int sum = 0;
  for (int bits : ClassExtraBits) sum += 1 << bits;
  return sum;
}
// The largest gap of a class: the gaps of the classes up to it, less one.
constexpr int ClassLargestGap(int distance_class) {
  int sum = 0;
  for (int c = 0; c <= distance_class; ++c) sum += 1 << ClassExtraBits[static_cast<std::size_t>(c)];
  return sum - 1;
}
inline constexpr int GreatestGap = GapValueCount() - 1;
// The furthest reach of a match, gap plus length, is exactly one window.
inline constexpr int WindowSize = GapValueCount() + MaxMatchLength - 1;

static_assert(FirstMatchSymbol + ClassCount * LengthsPerClass == SymbolCount);
static_assert(LengthsPerClass == 62);
static_assert(GreatestGap == 21839);
static_assert(ClassLargestGap(ClassCount - 1) == GreatestGap);
static_assert(WindowSize == 21903);
static_assert(WindowSize == GreatestGap + MaxMatchLength);
static_assert(NodeCount == 1257);

}  // namespace picture_format
