// The entries of HuffmanTree::TwoLevelStep: for an internal node and the next two bits, the node
// those bits lead to, the node between and the bits used (one when a leaf ends the step early).
#pragma once

#include "codec/codec_state.h"

// The node reached in bits 0 to 10, the node between in bits 11 to 21 (the leaf itself when a
// leaf ends the step after one bit), the bits used from bit 22 on.
inline constexpr int StepNodeBits = 11;
inline constexpr DWORD StepNodeMask = (DWORD{1} << StepNodeBits) - 1;
static_assert(picture_format::NodeCount <= static_cast<int>(StepNodeMask));

constexpr DWORD StepEntry(WORD reached, WORD between, int bits_used) {
  return reached | DWORD{between} << StepNodeBits | static_cast<DWORD>(bits_used) << (2 * StepNodeBits);
}
inline WORD StepReached(DWORD entry) { return static_cast<WORD>(entry & StepNodeMask); }
inline WORD StepBetween(DWORD entry) { return static_cast<WORD>((entry >> StepNodeBits) & StepNodeMask); }
inline int StepBitsUsed(DWORD entry) { return static_cast<int>(entry >> (2 * StepNodeBits)); }
