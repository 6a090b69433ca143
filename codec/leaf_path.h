// A leaf's path through the adaptive Huffman tree as the coders walk it, and the update of the
// tree that takes it (FORMAT.md, "The adaptive code").
#pragma once

#include <limits>

#include "codec/codec_state.h"

// The deepest leaf lies 628 levels below the root.
inline constexpr int MaxLeafDepth = picture_format::FirstLeafNode - 1;

// Above every count: the sibling count given for the root, so that the swap test made at each
// level of the refresh never fires for the root's children, which have no uncle.
inline constexpr INT AboveEveryCount = std::numeric_limits<INT>::max();

// Node[d] is the node at depth d (Node[0] the root) and SiblingCount[d] the count of its
// sibling before the update (SiblingCount[0] AboveEveryCount). Encoding and decoding walk the
// path anyway, so the update takes it from them instead of chasing parents twice more. One
// spare entry: a two-level step fills two levels even when a leaf ends it after one.
struct LeafPath {
  WORD Node[MaxLeafDepth + 2];
  INT SiblingCount[MaxLeafDepth + 2];
};

// UpdateModel for the leaf at node_at[depth] in `tree`, node_at and sibling_count_at being the
// arrays of a LeafPath from the root's entry on; keeps tree.TwoLevelStep current.
void UpdateAlongPath(HuffmanTree& tree, const WORD* node_at, const INT* sibling_count_at, int depth);
