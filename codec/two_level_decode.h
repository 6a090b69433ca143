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
  bits.Fill();
  WORD node = RootNode;
  int depth = 0;
  do {
    if (bits.Available() < 2) bits.Fill();  // only on a walk longer than one fill's bits
    const unsigned pair = bits.Peek(2);
    const DWORD step = tree.TwoLevelStep[node][pair];
    const WORD between = StepBetween(step);
    const WORD reached = StepReached(step);
    // Both levels' siblings, without a branch: when a leaf ended the step after one bit, the
    // second level lies past the path and is never read.
    path.Node[depth + 1] = between;
    path.SiblingCount[depth + 1] = nodes[nodes[node].Child[(pair >> 1) ^ 1u]].Count;
    path.Node[depth + 2] = reached;
    path.SiblingCount[depth + 2] = nodes[nodes[between].Child[(pair & 1u) ^ 1u]].Count;
    const int used = StepBitsUsed(step);
    bits.Skip(used);
    depth += used;
    node = reached;
  } while (node < FirstLeafNode);
  UpdateAlongPath(tree, path.Node, path.SiblingCount, depth);
  return static_cast<WORD>(node - FirstLeafNode);
}
