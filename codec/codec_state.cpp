/*
 * Defines the shared codec state and puts a given state back to its start: fresh bit reader and
 * writer, zero byte counts, a balanced Huffman tree and the gap classes.
 */
#include "codec/codec_state.h"

#include "codec/huffman_model.h"

using namespace picture_format;

// Its reader and writer serve it from the start, before any ResetCodec.
CodecState SharedCodec{.BitReader{.Codec = &SharedCodec},
                       .BitWriter{.Codec = &SharedCodec},
                       .Model{},
                       .Classes{}};

void ResetCodec() { ResetCodec(SharedCodec); }

void ResetCodec(CodecState& codec) {
  codec.BitReader = BitReaderState{};
  codec.BitReader.Codec = &codec;
  codec.BitWriter = BitWriterState{};
  codec.BitWriter.Codec = &codec;
  codec.BytesRead = 0;
  codec.BytesWritten = 0;
  codec.MatchBeforeStart = false;

  // The complete tree in heap order: node i's children are 2i and 2i + 1.
  for (int i = 0; i <= NodeCount; ++i) {
    HuffmanNode& node = codec.Model.Node[i];
    // Node 1 gets parent 0, and leaves get 0 for both children.
    node.Parent = static_cast<WORD>(i / 2);
    node.Count = 1;
    const bool internal = i >= RootNode && i < FirstLeafNode;
    node.Child[LeftChild] = internal ? static_cast<WORD>(2 * i) : WORD{0};
    node.Child[RightChild] = internal ? static_cast<WORD>(2 * i + 1) : WORD{0};
  }
  // Comes after the loop, since it works on the model whose links were just set.
  BuildWalkTables(codec.Model);

  int sum = 0;
  for (int c = 0; c < ClassCount; ++c) {
    // Classes adjoin without holes: with sum at 8 and 3 extra bits, Base is 8, LargestGap 15, and
    // the next class begins at 16.
    codec.Classes.Base[c] = static_cast<WORD>(sum);
    sum += 1 << ClassExtraBits[static_cast<std::size_t>(c)];
    codec.Classes.LargestGap[c] = static_cast<WORD>(sum - 1);
  }
  codec.Classes.GreatestGap = static_cast<WORD>(sum - 1);
  codec.Classes.WindowSize = static_cast<WORD>(sum + MaxMatchLength - 1);
}
