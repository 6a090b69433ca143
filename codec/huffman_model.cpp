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

void UpdateModel(WORD symbol) {
  WORD node = static_cast<WORD>(symbol + FirstLeafNode);
  nodes[node].Count = WrappingSum(nodes[node].Count, 1);
  if (nodes[node].Parent == RootNode) return;  // neither refresh nor rescale test
  bool sums_exact = RefreshToRoot(node, SiblingOf(node));

  for (;;) {
    const WORD parent = nodes[node].Parent;
    const WORD grandparent = nodes[parent].Parent;
    HuffmanNode& g = nodes[grandparent];
    const int uncle_side = g.Child[LeftChild] == parent ? RightChild : LeftChild;
    const WORD uncle = g.Child[uncle_side];
    if (nodes[uncle].Count < nodes[node].Count) {
      // The node takes the uncle's slot in the grandparent, the uncle the node's slot in the
      // parent; each keeps its side.
      HuffmanNode& p = nodes[parent];
      const int node_side = p.Child[LeftChild] == node ? LeftChild : RightChild;
      const WORD former_sibling = p.Child[1 - node_side];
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
        sums_exact = RefreshToRoot(uncle, former_sibling);
      }
    }
    // Climb from the parent the node had before this pass, swapped or not.
    node = parent;
    if (grandparent == RootNode) return;
  }
}

void EncodeSymbol(BitWriterState& writer, WORD symbol) {
  // The path is noted leaf first and written root first; the deepest leaf lies 628 levels down.
  constexpr int MaxDepth = FirstLeafNode - 1;
  constexpr int WordBits = 64;
  std::uint64_t path[(MaxDepth + WordBits - 1) / WordBits] = {};
  int depth = 0;
  for (WORD node = static_cast<WORD>(symbol + FirstLeafNode); node != RootNode;) {
    const WORD parent = nodes[node].Parent;
    const std::uint64_t is_right = nodes[parent].Child[RightChild] == node ? 1u : 0u;
    path[depth / WordBits] |= is_right << (depth % WordBits);
    ++depth;
    node = parent;
  }
  constexpr int LongestBulkCode = 56;
  if (depth <= LongestBulkCode) {
    WriteCodeBits(writer, path[0], depth);  // bit depth - 1 (the root's child) goes first
    UpdateModel(symbol);
    return;
  }
  while (depth > 0) {
    --depth;
    WriteBit(writer, static_cast<WORD>((path[depth / WordBits] >> (depth % WordBits)) & 1u));
  }
  UpdateModel(symbol);
}

WORD DecodeSymbol(BitReaderState& reader) {
  WORD node = RootNode;
  while (node < FirstLeafNode) node = nodes[node].Child[ReadBit(reader)];
  const WORD symbol = static_cast<WORD>(node - FirstLeafNode);
  UpdateModel(symbol);
  return symbol;
}
