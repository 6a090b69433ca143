#include "codec/huffman_model.h"

#include <cstdint>

#include "codec/bit_stream.h"

using namespace picture_format;

namespace {

HuffmanTree& tree = HuffmanModel;

// Counts add modulo 65536 and compare signed.
inline INT WrappingSum(INT a, INT b) {
  return static_cast<INT>(static_cast<WORD>(static_cast<WORD>(a) + static_cast<WORD>(b)));
}

inline WORD SiblingOf(WORD node) {
  const WORD parent = tree.Parent[node];
  return tree.LeftChild[parent] == node ? tree.RightChild[parent] : tree.LeftChild[parent];
}

void HalveAllCounts() {
  for (int i = RootNode; i <= NodeCount; ++i) {
    tree.Count[i] = static_cast<INT>(tree.Count[i] >> 1);  // arithmetic shift
  }
}

}  // namespace

void RecomputeCounts(WORD node, WORD sibling) {
  for (;;) {
    const WORD parent = tree.Parent[node];
    tree.Count[parent] = WrappingSum(tree.Count[node], tree.Count[sibling]);
    if (parent == RootNode) break;
    node = parent;
    sibling = SiblingOf(node);
  }
  // Exactly equal: a root count that jumps past the mark does not rescale.
  if (tree.Count[RootNode] == RescaleRootCount) HalveAllCounts();
}

void UpdateModel(WORD symbol) {
  WORD node = static_cast<WORD>(symbol + FirstLeafNode);
  tree.Count[node] = WrappingSum(tree.Count[node], 1);
  if (tree.Parent[node] == RootNode) return;  // neither refresh nor rescale test
  RecomputeCounts(node, SiblingOf(node));

  for (;;) {
    const WORD parent = tree.Parent[node];
    const WORD grandparent = tree.Parent[parent];
    const bool parent_is_left = tree.LeftChild[grandparent] == parent;
    const WORD uncle = parent_is_left ? tree.RightChild[grandparent] : tree.LeftChild[grandparent];
    if (tree.Count[uncle] < tree.Count[node]) {
      // The node takes the uncle's slot in the grandparent, the uncle the node's slot in the
      // parent; each keeps its side.
      if (parent_is_left) {
        tree.RightChild[grandparent] = node;
      } else {
        tree.LeftChild[grandparent] = node;
      }
      WORD former_sibling;
      if (tree.LeftChild[parent] == node) {
        tree.LeftChild[parent] = uncle;
        former_sibling = tree.RightChild[parent];
      } else {
        tree.RightChild[parent] = uncle;
        former_sibling = tree.LeftChild[parent];
      }
      tree.Parent[uncle] = parent;
      tree.Parent[node] = grandparent;
      RecomputeCounts(uncle, former_sibling);
    }
    // Climb from the parent the node had before this pass, swapped or not.
    node = parent;
    if (tree.Parent[node] == RootNode) return;
  }
}

void EncodeSymbol(BitWriterState& writer, WORD symbol) {
  // The path is noted leaf first and written root first; the deepest leaf lies 628 levels down.
  constexpr int MaxDepth = FirstLeafNode - 1;
  constexpr int WordBits = 64;
  std::uint64_t path[(MaxDepth + WordBits - 1) / WordBits] = {};
  int depth = 0;
  for (WORD node = static_cast<WORD>(symbol + FirstLeafNode); node != RootNode;
       node = tree.Parent[node]) {
    const std::uint64_t is_right = tree.RightChild[tree.Parent[node]] == node ? 1u : 0u;
    path[depth / WordBits] |= is_right << (depth % WordBits);
    ++depth;
  }
  while (depth > 0) {
    --depth;
    WriteBit(writer, static_cast<WORD>((path[depth / WordBits] >> (depth % WordBits)) & 1u));
  }
  UpdateModel(symbol);
}

WORD DecodeSymbol(BitReaderState& reader) {
  WORD node = RootNode;
  while (node < FirstLeafNode) {
    node = ReadBit(reader) != 0 ? tree.RightChild[node] : tree.LeftChild[node];
  }
  const WORD symbol = static_cast<WORD>(node - FirstLeafNode);
  UpdateModel(symbol);
  return symbol;
}
