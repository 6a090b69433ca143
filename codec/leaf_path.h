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

// Step[d] holds the node at depth d (Step[0] the root) and the count of its sibling before the
// update (AboveEveryCount for the root), side by side, as the update reads both of a level at
// once. Encoding and decoding walk the path anyway, so the update takes it from them instead
// of chasing parents twice more. One spare entry: a two-level step fills two levels even when a
// leaf ends it after one.
struct PathStep {
  WORD Node;
  INT SiblingCount;
};
struct LeafPath {
  PathStep Step[MaxLeafDepth + 2];
};

// Whether an update keeps the tree's walk tables (HuffmanTree::Top, TwoLevelStep) current. The
// packer only encodes, and every unpack starts from ResetCodec, which builds them afresh: the
// packer's updates can leave them.
enum class WalkTables { Kept, Left };

// UpdateModel for the leaf at path[depth] in `tree`, path being the Step array of a LeafPath
// from the root's entry on.
void UpdateAlongPath(HuffmanTree& tree, const PathStep* path, int depth, WalkTables tables);
