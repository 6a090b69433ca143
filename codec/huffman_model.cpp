#include "codec/huffman_model.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>

#include "codec/bit_stream.h"
#include "codec/leaf_path.h"
#include "codec/two_level_step.h"

using namespace picture_format;

// Written for the machine: every symbol of every picture passes through the update, and the
// bits of a photograph's codes are random. The walks note each level's sibling count as they
// pass, so that the update can tell from those alone whether any swap is due (rarely: about one
// symbol in eight), and only then climbs the tree again.

namespace {

// Counts add modulo 65536 and compare signed.
inline INT WrappingSum(INT a, INT b) {
  return static_cast<INT>(static_cast<WORD>(static_cast<WORD>(a) + static_cast<WORD>(b)));
}

// The other child of node's parent: of the two children, the one that is not node.
inline WORD SiblingOf(const HuffmanNode* nodes, WORD node) {
  const HuffmanNode& parent = nodes[nodes[node].Parent];
  return static_cast<WORD>(parent.Child[LeftChild] ^ parent.Child[RightChild] ^ node);
}

void HalveAllCounts(HuffmanNode* nodes) {
  for (int i = RootNode; i <= NodeCount; ++i) {
    nodes[i].Count = static_cast<INT>(nodes[i].Count >> 1);  // arithmetic shift
  }
}

// RecomputeCounts; true when it left every count on the way exact, the sum of its children's
// (false when it halved them all).
bool RefreshToRoot(HuffmanNode* nodes, WORD node, WORD sibling) {
  INT sum = nodes[node].Count;
  for (;;) {
    const WORD parent = nodes[node].Parent;
    sum = WrappingSum(sum, nodes[sibling].Count);
    nodes[parent].Count = sum;
    if (parent == RootNode) break;
    node = parent;
    sibling = SiblingOf(nodes, node);
  }
  // Exactly equal: a root count that jumps past the mark does not rescale.
  if (sum != RescaleRootCount) return true;
  HalveAllCounts(nodes);
  return false;
}

void RebuildTwoLevelStep(HuffmanTree& tree, WORD node) {
  for (unsigned pair = 0; pair < 4; ++pair) {
    const WORD between = tree.Node[node].Child[pair >> 1];
    tree.TwoLevelStep[node][pair] =
        between >= FirstLeafNode ? StepEntry(between, between, 1)
                                 : StepEntry(tree.Node[between].Child[pair & 1u], between, 2);
  }
}

// Top's entries for the prefixes from `first` on, `count` of them (codec_state.h).
void RebuildTop(HuffmanTree& tree, unsigned first, unsigned count) {
  TopOfTree& top = tree.Top;
  for (unsigned prefix = first; prefix < first + count; ++prefix) {
    WORD node = RootNode;
    int used = 0;
    for (int d = 1; d <= TopLevels; ++d) {
      const unsigned q = prefix >> (TopLevels - d);
      if (node >= FirstLeafNode) {
        top.NodeAt[TopSlot(d, q)] = 0;
        top.SiblingAt[TopSlot(d, q)] = 0;
        continue;
      }
      const unsigned bit = q & 1u;
      top.NodeAt[TopSlot(d, q)] = tree.Node[node].Child[bit];
      top.SiblingAt[TopSlot(d, q)] = tree.Node[node].Child[bit ^ 1u];
      node = tree.Node[node].Child[bit];
      used = d;
    }
    top.Reached[prefix] = node | static_cast<DWORD>(used) << 16;
  }
}

// After a change of the children of path[depth], or of its children's: Top's entries for the
// prefixes through it, when its children lie within the top levels. The path's nodes down to it
// have kept their places, so its prefix is read off them.
void RebuildTopBelow(HuffmanTree& tree, const PathStep* path, int depth) {
  if (depth >= TopLevels) return;
  unsigned prefix = 0;
  for (int d = 1; d <= depth; ++d) {
    const bool right = tree.Node[path[d - 1].Node].Child[RightChild] == path[d].Node;
    prefix = prefix << 1 | (right ? 1u : 0u);
  }
  const int below = TopLevels - depth;
  RebuildTop(tree, prefix << below, 1u << below);
}

// The climb of the update, from the tree as it now stands: at each level the node is swapped
// with its uncle when the uncle's count is below its own. path is the path of the leaf; the
// swaps change children of the nodes on the path but never which node sits at which depth of
// it (the climb visits the nodes the leaf had above it before the update).
void SwapUpwards(HuffmanTree& tree, const PathStep* path, int depth, bool sums_exact,
                 WalkTables tables) {
  HuffmanNode* const nodes = tree.Node;
  // Until a rescale halves the counts, a level's uncle still has the count noted on the walk (a
  // swap below changes neither which node the uncle is nor its count), and the node its count
  // in the tree: the test needs nothing from the grandparent.
  const bool noted_counts_hold = sums_exact;
  for (int d = depth; d >= 2; --d) {
    const WORD node = path[d].Node;
    if (noted_counts_hold && !(path[d - 1].SiblingCount < nodes[node].Count)) continue;
    const WORD parent = path[d - 1].Node;
    const WORD grandparent = path[d - 2].Node;
    HuffmanNode& g = nodes[grandparent];
    const int uncle_side = g.Child[LeftChild] == parent ? RightChild : LeftChild;
    const WORD uncle = g.Child[uncle_side];
    if (nodes[uncle].Count < nodes[node].Count) {
      // The node takes the uncle's slot in the grandparent, the uncle the node's slot in the
      // parent; each keeps its side.
      HuffmanNode& p = nodes[parent];
      const int node_side = p.Child[LeftChild] == node ? LeftChild : RightChild;
      const WORD former_sibling = p.Child[node_side ^ 1];
      g.Child[uncle_side] = node;
      p.Child[node_side] = uncle;
      nodes[uncle].Parent = parent;
      nodes[node].Parent = grandparent;
      if (sums_exact) {
        // The refresh from here would give the grandparent uncle + sibling + node, the sum it
        // already holds, and so change nothing above it, the root's count and its rescale test
        // included: only the parent's count changes.
        p.Count = WrappingSum(nodes[uncle].Count, nodes[former_sibling].Count);
        assert(g.Count == WrappingSum(p.Count, nodes[node].Count));
      } else {
        sums_exact = RefreshToRoot(nodes, uncle, former_sibling);
      }
      // The walk tables' entries that pass through a changed child: the steps from the parent,
      // the grandparent and the node above it, and the top's prefixes through the grandparent.
      if (tables == WalkTables::Kept) {
        RebuildTwoLevelStep(tree, parent);
        RebuildTwoLevelStep(tree, grandparent);
        if (d >= 3) RebuildTwoLevelStep(tree, path[d - 3].Node);
        RebuildTopBelow(tree, path, d - 2);
      }
    }
  }
}

}  // namespace

void UpdateAlongPath(HuffmanTree& tree, const PathStep* path, int depth, WalkTables tables) {
  HuffmanNode* const nodes = tree.Node;
  const WORD leaf = path[depth].Node;
  INT sum = WrappingSum(nodes[leaf].Count, 1);
  nodes[leaf].Count = sum;
  if (depth == 1) return;  // a child of the root: neither refresh nor rescale test

  // The refresh, and with it each level's swap test on the counts before any swap: the node at
  // depth d (count `sum` when it is reached) against its uncle, the sibling of the node above.
  // No test true means no swap at all; any true, and the climb works from the tree itself.
  bool swap_due = false;
  INT sibling_count = path[depth].SiblingCount;
  for (int d = depth; d >= 1; --d) {
    const PathStep above = path[d - 1];
    swap_due |= above.SiblingCount < sum;
    sum = WrappingSum(sum, sibling_count);
    nodes[above.Node].Count = sum;
    sibling_count = above.SiblingCount;
  }
  // Exactly equal: a root count that jumps past the mark does not rescale.
  if (sum == RescaleRootCount) {
    HalveAllCounts(nodes);
    SwapUpwards(tree, path, depth, false, tables);
  } else if (swap_due) {
    SwapUpwards(tree, path, depth, true, tables);
  }
}

namespace {

// The path of symbol's leaf, walked up from the leaf and so filled from the end of path: the
// leaf's entry is MaxLeafDepth, the root's the index returned (MaxLeafDepth less the leaf's
// depth). code gets the code's last 64 bits, the leaf's own side in bit 0.
int FindLeafPath(const HuffmanNode* nodes, WORD symbol, LeafPath& path, std::uint64_t& code) {
  constexpr int WordBits = 64;
  std::uint64_t bits = 0;
  int i = MaxLeafDepth;
  for (WORD node = static_cast<WORD>(symbol + FirstLeafNode); node != RootNode; --i) {
    const WORD parent = nodes[node].Parent;
    const unsigned side = nodes[parent].Child[RightChild] == node ? 1u : 0u;
    path.Step[i] = {node, nodes[nodes[parent].Child[side ^ 1u]].Count};
    bits |= static_cast<std::uint64_t>(side) << ((MaxLeafDepth - i) % WordBits);
    node = parent;
  }
  path.Step[i] = {RootNode, AboveEveryCount};
  code = bits;
  return i;
}

}  // namespace

void RecomputeCounts(WORD node, WORD sibling) { RefreshToRoot(HuffmanModel.Node, node, sibling); }

void BuildWalkTables(HuffmanTree& tree) {
  for (int node = RootNode; node < FirstLeafNode; ++node) RebuildTwoLevelStep(tree, static_cast<WORD>(node));
  RebuildTop(tree, 0, TopPrefixes);
}

bool WalkTablesMatchTree(const HuffmanTree& tree) {
  auto rebuilt = std::make_unique<HuffmanTree>(tree);
  BuildWalkTables(*rebuilt);
  return std::memcmp(rebuilt->TwoLevelStep, tree.TwoLevelStep, sizeof tree.TwoLevelStep) == 0 &&
         std::memcmp(&rebuilt->Top, &tree.Top, sizeof tree.Top) == 0;
}

void UpdateModel(WORD symbol) {
  LeafPath path;
  std::uint64_t code;
  const int root = FindLeafPath(HuffmanModel.Node, symbol, path, code);
  UpdateAlongPath(HuffmanModel, path.Step + root, MaxLeafDepth - root, WalkTables::Kept);
}

void EncodeSymbol(BitWriterState& writer, WORD symbol) {
  HuffmanTree& tree = writer.Codec->Model;
  LeafPath path;
  std::uint64_t code;
  const int root = FindLeafPath(tree.Node, symbol, path, code);
  const int depth = MaxLeafDepth - root;
  constexpr int LongestBulkCode = 56;
  if (depth <= LongestBulkCode) {
    WriteCodeBits(writer, code, depth);  // bit depth - 1, the root's child, goes first
  } else {
    for (int i = root + 1; i <= MaxLeafDepth; ++i) {
      WriteBit(writer, tree.Node[path.Step[i - 1].Node].Child[RightChild] == path.Step[i].Node ? 1 : 0);
    }
  }
  UpdateAlongPath(tree, path.Step + root, depth, WalkTables::Left);
}

WORD DecodeSymbol(BitReaderState& reader) {
  // The reader's bits are kept in locals for the walk; ReadBit serves the refills (and the end
  // of the input) with the reader's state written back first.
  HuffmanTree& tree = reader.Codec->Model;
  const HuffmanNode* const nodes = tree.Node;
  LeafPath path;
  path.Step[0] = {RootNode, AboveEveryCount};
  unsigned byte = reader.CurrentByte;
  INT left = reader.BitsLeft;
  WORD node = RootNode;
  int depth = 0;
  do {
    unsigned bit;
    if (left != 0) {
      bit = (byte >> 7) & 1u;
      byte <<= 1;
      --left;
    } else {
      reader.BitsLeft = 0;
      bit = ReadBit(reader);
      byte = reader.CurrentByte;
      left = reader.BitsLeft;
    }
    const HuffmanNode& above = nodes[node];
    node = above.Child[bit];
    ++depth;
    path.Step[depth] = {node, nodes[above.Child[bit ^ 1u]].Count};
  } while (node < FirstLeafNode);
  reader.CurrentByte = static_cast<WORD>(byte);
  reader.BitsLeft = left;
  UpdateAlongPath(tree, path.Step, depth, WalkTables::Kept);
  return static_cast<WORD>(node - FirstLeafNode);
}
