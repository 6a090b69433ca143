#include "codec/huffman_model.h"

#include <cassert>
#include <cstdint>

#include "codec/bit_stream.h"

using namespace picture_format;

// Written for the machine: every symbol of every picture passes through UpdateModel, and the
// bits of a photograph's codes are random, so the walks choose children and siblings by index
// (Child[bit], Child[is_left]) rather than by branches the processor would mispredict.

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

}  // namespace

namespace {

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

}  // namespace

void RecomputeCounts(WORD node, WORD sibling) { RefreshToRoot(HuffmanModel.Node, node, sibling); }

namespace {

// The deepest leaf lies 628 levels below the root.
constexpr int MaxDepth = FirstLeafNode - 1;

// A leaf's path as the coder found it: Node[d] is the node at depth d (Node[0] the root) and
// Side[d] which child of Node[d - 1] it is. Encoding and decoding walk the path anyway, so the
// update takes it from them instead of chasing parents twice more.
struct LeafPath {
  WORD Node[MaxDepth + 1];
  BYTE Side[MaxDepth + 1];
};

// UpdateModel for the leaf at node_at[depth], node_at and side_at being the Node and Side arrays
// of a LeafPath from the root's entry on. The swaps below change children of the nodes on
// the path but never which node sits at which depth of it (the climb visits the nodes the leaf
// had above it before the update), so the path stays valid throughout; children are read from
// the tree as it is at each step.
void UpdateAlongPath(HuffmanNode* nodes, const WORD* node_at, const BYTE* side_at, int depth) {
  const WORD leaf = node_at[depth];
  nodes[leaf].Count = WrappingSum(nodes[leaf].Count, 1);
  if (depth == 1) return;  // a child of the root: neither refresh nor rescale test

  INT sum = nodes[leaf].Count;
  for (int d = depth; d >= 1; --d) {
    HuffmanNode& parent = nodes[node_at[d - 1]];
    sum = WrappingSum(sum, nodes[parent.Child[side_at[d] ^ 1]].Count);
    parent.Count = sum;
  }
  bool sums_exact = true;
  // Exactly equal: a root count that jumps past the mark does not rescale.
  if (sum == RescaleRootCount) {
    HalveAllCounts(nodes);
    sums_exact = false;
  }

  for (int d = depth; d >= 2; --d) {
    const WORD node = node_at[d];
    const WORD parent = node_at[d - 1];
    HuffmanNode& g = nodes[node_at[d - 2]];
    const int uncle_side = side_at[d - 1] ^ 1;
    const WORD uncle = g.Child[uncle_side];
    if (nodes[uncle].Count < nodes[node].Count) {
      // The node takes the uncle's slot in the grandparent, the uncle the node's slot in the
      // parent; each keeps its side.
      HuffmanNode& p = nodes[parent];
      const int node_side = side_at[d];
      const WORD former_sibling = p.Child[node_side ^ 1];
      g.Child[uncle_side] = node;
      p.Child[node_side] = uncle;
      nodes[uncle].Parent = parent;
      nodes[node].Parent = node_at[d - 2];
      if (sums_exact) {
        // The refresh from here would give the grandparent uncle + sibling + node, the sum it
        // already holds, and so change nothing above it, the root's count and its rescale test
        // included: only the parent's count changes.
        p.Count = WrappingSum(nodes[uncle].Count, nodes[former_sibling].Count);
        assert(g.Count == WrappingSum(p.Count, nodes[node].Count));
      } else {
        sums_exact = RefreshToRoot(nodes, uncle, former_sibling);
      }
    }
  }
}

// The path of symbol's leaf, walked up from the leaf and so filled from the end of path: the
// leaf's entry is MaxDepth, the root's the index returned (MaxDepth less the leaf's depth). code
// gets the code's last 64 bits, the leaf's own side in bit 0.
int FindLeafPath(const HuffmanNode* nodes, WORD symbol, LeafPath& path, std::uint64_t& code) {
  constexpr int WordBits = 64;
  std::uint64_t bits = 0;
  int i = MaxDepth;
  for (WORD node = static_cast<WORD>(symbol + FirstLeafNode); node != RootNode; --i) {
    const WORD parent = nodes[node].Parent;
    const unsigned side = nodes[parent].Child[RightChild] == node ? 1u : 0u;
    path.Node[i] = node;
    path.Side[i] = static_cast<BYTE>(side);
    bits |= static_cast<std::uint64_t>(side) << ((MaxDepth - i) % WordBits);
    node = parent;
  }
  path.Node[i] = RootNode;
  code = bits;
  return i;
}

}  // namespace

void UpdateModel(WORD symbol) {
  HuffmanNode* const nodes = HuffmanModel.Node;
  LeafPath path;
  std::uint64_t code;
  const int root = FindLeafPath(nodes, symbol, path, code);
  UpdateAlongPath(nodes, path.Node + root, path.Side + root, MaxDepth - root);
}

void EncodeSymbol(BitWriterState& writer, WORD symbol) {
  HuffmanNode* const nodes = writer.Codec->Model.Node;
  LeafPath path;
  std::uint64_t code;
  const int root = FindLeafPath(nodes, symbol, path, code);
  const int depth = MaxDepth - root;
  constexpr int LongestBulkCode = 56;
  if (depth <= LongestBulkCode) {
    WriteCodeBits(writer, code, depth);  // bit depth - 1, the root's child, goes first
  } else {
    for (int i = root + 1; i <= MaxDepth; ++i) WriteBit(writer, path.Side[i]);
  }
  UpdateAlongPath(nodes, path.Node + root, path.Side + root, depth);
}

WORD DecodeSymbol(BitReaderState& reader) {
  // The reader's bits are kept in locals for the walk; ReadBit serves the refills (and the end
  // of the input) with the reader's state written back first.
  HuffmanNode* const nodes = reader.Codec->Model.Node;
  LeafPath path;
  path.Node[0] = RootNode;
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
    node = nodes[node].Child[bit];
    ++depth;
    path.Node[depth] = node;
    path.Side[depth] = static_cast<BYTE>(bit);
  } while (node < FirstLeafNode);
  reader.CurrentByte = static_cast<WORD>(byte);
  reader.BitsLeft = left;
  UpdateAlongPath(nodes, path.Node, path.Side, depth);
  return static_cast<WORD>(node - FirstLeafNode);
}
