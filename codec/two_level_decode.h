// The unpacker's symbol decoder: DecodeSymbol's walk taken two levels of the tree at a time from
// a BlockBitReader. Inline, as the unpacker's loop runs it for every symbol.
#pragma once

#include "codec/block_bit_reader.h"
#include "codec/leaf_path.h"
#include "codec/two_level_step.h"

// Reads one code and returns its symbol (0 to 628), after the update of `tree`. Past the end of
// the input the bits are 0, as for DecodeSymbol; bits.PastEnd() tells.
inline WORD DecodeSymbol(BlockBitReader& bits, HuffmanTree& tree) {
  using picture_format::FirstLeafNode;
  using picture_format::RootNode;
  const HuffmanNode* const nodes = tree.Node;
  LeafPath path;
  path.Node[0] = RootNode;
  path.SiblingCount[0] = AboveEveryCount;
  // The walk shifts a copy of the reader's bits, which the compiler keeps in a register, and
  // tells the reader how many it used once the leaf is reached.
  bits.Fill();
  std::uint64_t ahead = bits.Ahead();
  int ahead_count = bits.Available();
  int used = 0;
  WORD node = RootNode;
  int depth = 0;
  do {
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
    const WORD reached = StepReached(step);
    // Both levels' siblings, without a branch: when a leaf ended the step after one bit, the
    // second level lies past the path and is never read.
    path.Node[depth + 1] = between;
    path.SiblingCount[depth + 1] = nodes[nodes[node].Child[(pair >> 1) ^ 1u]].Count;
    path.Node[depth + 2] = reached;
    path.SiblingCount[depth + 2] = nodes[nodes[between].Child[(pair & 1u) ^ 1u]].Count;
    const int step_bits = StepBitsUsed(step);
    ahead <<= step_bits;
    used += step_bits;
    depth += step_bits;
    node = reached;
  } while (node < FirstLeafNode);
  bits.Took(used, ahead);
  UpdateAlongPath(tree, path.Node, path.SiblingCount, depth);
  return static_cast<WORD>(node - FirstLeafNode);
}
