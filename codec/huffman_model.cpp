#include "codec/huffman_model.h"

#include <cassert>
#include <cstdint>

#include "codec/bit_stream.h"

using namespace picture_format;

// Written for the machine: every symbol of every picture passes through UpdateModel, and the
// bits of a photograph's codes are random, so the walks choose children and siblings by index
// (Child[bit], Child[is_left]) rather than by branches the processor would mispredict.

namespace {

HuffmanNode* const nodes = HuffmanModel.Node;

// Counts add modulo 65536 and compare signed.
inline INT WrappingSum(INT a, INT b) {
  return static_cast<INT>(static_cast<WORD>(static_cast<WORD>(a) + static_cast<WORD>(b)));
}

// The other child of node's parent: of the two children, the one that is not node.
inline WORD SiblingOf(WORD node) {
  const HuffmanNode& parent = nodes[nodes[node].Parent];
  return static_cast<WORD>(parent.Child[LeftChild] ^ parent.Child[RightChild] ^ node);
}

void HalveAllCounts() {
  for (int i = RootNode; i <= NodeCount; ++i) {
    nodes[i].Count = static_cast<INT>(nodes[i].Count >> 1);  // arithmetic shift
  }
}

}  // namespace

namespace {

// RecomputeCounts; true when it left every count on the way exact, the sum of its children's
// (false when it halved them all).
bool RefreshToRoot(WORD node, WORD sibling) {
  INT sum = nodes[node].Count;
  for (;;) {
    const WORD parent = nodes[node].Parent;
    sum = WrappingSum(sum, nodes[sibling].Count);
    nodes[parent].Count = sum;
    if (parent == RootNode) break;
    node = parent;
    sibling = SiblingOf(node);
  }
  // Exactly equal: a root count that jumps past the mark does not rescale.
  if (sum != RescaleRootCount) return true;
  HalveAllCounts();
  return false;
}

}  // namespace

void RecomputeCounts(WORD node, WORD sibling) { RefreshToRoot(node, sibling); }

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

// UpdateModel for the leaf at path.Node[depth]. The swaps below change children of the nodes on
// the path but never which node sits at which depth of it (the climb visits the nodes the leaf
// had above it before the update), so the path stays valid throughout; children are read from
// the tree as it is at each step.
void UpdateAlongPath(const LeafPath& path, int depth) {
  const WORD leaf = path.Node[depth];
  nodes[leaf].Count = WrappingSum(nodes[leaf].Count, 1);
  if (depth == 1) return;  // a child of the root: neither refresh nor rescale test

  INT sum = nodes[leaf].Count;
  for (int d = depth; d >= 1; --d) {
    HuffmanNode& parent = nodes[path.Node[d - 1]];
    sum = WrappingSum(sum, nodes[parent.Child[path.Side[d] ^ 1]].Count);
    parent.Count = sum;
  }
  bool sums_exact = true;
  // Exactly equal: a root count that jumps past the mark does not rescale.
  if (sum == RescaleRootCount) {
    HalveAllCounts();
    sums_exact = false;
  }

  for (int d = depth; d >= 2; --d) {
    const WORD node = path.Node[d];
    const WORD parent = path.Node[d - 1];
    HuffmanNode& g = nodes[path.Node[d - 2]];
    const int uncle_side = path.Side[d - 1] ^ 1;
    const WORD uncle = g.Child[uncle_side];
    if (nodes[uncle].Count < nodes[node].Count) {
      // The node takes the uncle's slot in the grandparent, the uncle the node's slot in the
      // parent; each keeps its side.
      HuffmanNode& p = nodes[parent];
      const int node_side = path.Side[d];
      const WORD former_sibling = p.Child[node_side ^ 1];
      g.Child[uncle_side] = node;
      p.Child[node_side] = uncle;
      nodes[uncle].Parent = parent;
      nodes[node].Parent = path.Node[d - 2];
      if (sums_exact) {
        // The refresh from here would give the grandparent uncle + sibling + node, the sum it
        // already holds, and so change nothing above it, the root's count and its rescale test
        // included: only the parent's count changes.
        p.Count = WrappingSum(nodes[uncle].Count, nodes[former_sibling].Count);
        assert(g.Count == WrappingSum(p.Count, nodes[node].Count));
      } else {
        sums_exact = RefreshToRoot(uncle, former_sibling);
      }
    }
  }
}

// The path of symbol's leaf, walked up from the leaf; returns its depth.
int FindLeafPath(WORD symbol, LeafPath& path) {
  int depth = 0;
  for (WORD node = static_cast<WORD>(symbol + FirstLeafNode); node != RootNode; node = nodes[node].Parent) {
    ++depth;
  }
  WORD node = static_cast<WORD>(symbol + FirstLeafNode);
  for (int d = depth; d >= 1; --d) {
    const WORD parent = nodes[node].Parent;
    path.Node[d] = node;
    path.Side[d] = nodes[parent].Child[RightChild] == node ? BYTE{1} : BYTE{0};
    node = parent;
  }
  path.Node[0] = RootNode;
  return depth;
}

}  // namespace

void UpdateModel(WORD symbol) {
  LeafPath path;
  UpdateAlongPath(path, FindLeafPath(symbol, path));
}

void EncodeSymbol(BitWriterState& writer, WORD symbol) {
  LeafPath path;
  const int depth = FindLeafPath(symbol, path);
  constexpr int LongestBulkCode = 56;
  if (depth <= LongestBulkCode) {
    std::uint64_t code = 0;
    for (int d = 1; d <= depth; ++d) code = (code << 1) | path.Side[d];
    WriteCodeBits(writer, code, depth);
  } else {
    for (int d = 1; d <= depth; ++d) WriteBit(writer, path.Side[d]);
  }
  UpdateAlongPath(path, depth);
}

WORD DecodeSymbol(BitReaderState& reader) {
  // The reader's bits are kept in locals for the walk; ReadBit serves the refills (and the end
  // of the input) with the reader's state written back first.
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
  UpdateAlongPath(path, depth);
  return static_cast<WORD>(node - FirstLeafNode);
}
