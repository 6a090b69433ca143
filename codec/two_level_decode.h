// The unpacker's symbol decoder: DecodeSymbol's walk, the top levels of the tree at once and
// the rest two at a time, from a BlockBitReader. Inline, as the unpacker's loop runs it for
// every symbol.
#pragma once

#include "codec/block_bit_reader.h"
#include "codec/huffman_model.h"
#include "codec/leaf_path.h"
#include "codec/two_level_step.h"

// Reads one code and returns its symbol (0 to 628), after the update of `tree`. Past the end of
// the input the bits are 0, as for DecodeSymbol; bits.PastEnd() tells.
inline WORD DecodeSymbol(BlockBitReader& bits, HuffmanTree& tree) {
  using picture_format::FirstLeafNode;
  using picture_format::RootNode;
  const HuffmanNode* const nodes = tree.Node;
  LeafPath path;
  path.Step[0] = {RootNode, AboveEveryCount};
  // The walk shifts a copy of the reader's bits, which the compiler keeps in a register, and
  // tells the reader how many it used once the leaf is reached.
  bits.Fill();
  std::uint64_t ahead = bits.Ahead();
  int ahead_count = bits.Available();
  // The top levels at once, each level's node and sibling looked up by its prefix.
  const TopOfTree& top = tree.Top;
  const auto prefix = static_cast<unsigned>(ahead >> (64 - TopLevels));
  for (int d = 1; d <= TopLevels; ++d) {
    const unsigned slot = TopSlot(d, prefix >> (TopLevels - d));
    path.Step[d] = {top.NodeAt[slot], nodes[top.SiblingAt[slot]].Count};
  }
  const DWORD reached = top.Reached[prefix];
  WORD node = static_cast<WORD>(reached & 0xFFFFu);
  int used = static_cast<int>(reached >> 16);
  int depth = used;
  ahead <<= used;
  // Below the top, two levels at a time.
  while (node < FirstLeafNode) {
    if (ahead_count - used < 2) {  // only on a walk longer than one fill's bits
      bits.Took(used, ahead);
      bits.Fill();
      ahead = bits.Ahead();
      ahead_count = bits.Available();
      used = 0;
    }
    const auto pair = static_cast<unsigned>(ahead >> 62);
    const DWORD step = tree.TwoLevelStep[node][pair];
    const WORD between = StepBetween(step);
    const WORD reached_below = StepReached(step);
    // Both levels' siblings, without a branch: when a leaf ended the step after one bit, the
    // second level lies past the path and is never read.
    path.Step[depth + 1] = {between, nodes[nodes[node].Child[(pair >> 1) ^ 1u]].Count};
    path.Step[depth + 2] = {reached_below, nodes[nodes[between].Child[(pair & 1u) ^ 1u]].Count};
    const int step_bits = StepBitsUsed(step);
    ahead <<= step_bits;
    used += step_bits;
    depth += step_bits;
    node = reached_below;
  }
  bits.Took(used, ahead);
  UpdateAlongPath(tree, path.Step, depth, WalkTables::Kept);
  CheckWalkTables(tree);
  return static_cast<WORD>(node - FirstLeafNode);
}
