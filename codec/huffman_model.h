// The adaptive Huffman model over the 629 symbols (FORMAT.md, "The adaptive code"): coding a
// symbol writes or reads its current code, root first, and then updates the tree, the same way
// on both sides.
#pragma once

#include <cassert>

#include "codec/codec_state.h"

// Writes the current code of symbol (0 to 628) to writer, then updates the tree of the state
// the writer serves. A path can be up to 628 bits long.
void EncodeSymbol(BitWriterState& writer, WORD symbol);

// Reads one code from reader and returns its symbol (0 to 628), after the update of the tree of
// the state the reader serves. At the end of the input the missing bits count as 0 (see
// ReadBit), so a symbol is always returned.
WORD DecodeSymbol(BitReaderState& reader);
// The unpacker's own, faster form reads from a BlockBitReader: two_level_decode.h.

// Adds 1 to the symbol's count and reshapes the module's tree (HuffmanModel) by the uncle swaps.
void UpdateModel(WORD symbol);

// In the module's tree: refreshes the counts from node's parent up to the root, node's sibling
// being given, and halves every count when the root then holds exactly RescaleRootCount.
void RecomputeCounts(WORD node, WORD sibling);

// Fills the unpacker's walk tables, tree.Top and tree.TwoLevelStep, from the tree's shape;
// ResetCodec calls it.
void BuildWalkTables(HuffmanTree& tree);

// Whether tree.Top and tree.TwoLevelStep are what BuildWalkTables makes of the tree's shape.
bool WalkTablesMatchTree(const HuffmanTree& tree);

// The invariant's check (codec_state.h), in Debug builds only: asserts WalkTablesMatchTree at
// every WalkCheckInterval-th call on this thread. Nothing in a release build.
inline constexpr unsigned WalkCheckInterval = 64;
inline void CheckWalkTables([[maybe_unused]] const HuffmanTree& tree) {
#ifndef NDEBUG
  thread_local unsigned calls = 0;
  if (++calls % WalkCheckInterval == 0) assert(WalkTablesMatchTree(tree));
#endif
}
