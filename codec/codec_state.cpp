#include "codec/codec_state.h"

using namespace picture_format;

WORD CodecStatus = CodecStatusNone;
DWORD BytesRead = 0;
DWORD BytesWritten = 0;
bool MatchBeforeStart = false;
BitReaderState BitReader;
BitWriterState BitWriter;
HuffmanTree HuffmanModel;
DistanceClassTable DistanceClasses;

void ResetCodec() {
  BitReader = BitReaderState{};
  BitWriter = BitWriterState{};
  BytesRead = 0;
  BytesWritten = 0;
  MatchBeforeStart = false;

  // The complete tree in heap order: node i's children are 2i and 2i + 1.
  for (int i = 0; i <= NodeCount; ++i) {
    HuffmanNode& node = HuffmanModel.Node[i];
    node.Parent = static_cast<WORD>(i / 2);
    node.Count = 1;
    const bool internal = i >= RootNode && i < FirstLeafNode;
    node.Child[LeftChild] = internal ? static_cast<WORD>(2 * i) : WORD{0};
    node.Child[RightChild] = internal ? static_cast<WORD>(2 * i + 1) : WORD{0};
  }

  int sum = 0;
  for (int c = 0; c < ClassCount; ++c) {
    DistanceClasses.Base[c] = static_cast<WORD>(sum);
    sum += 1 << ClassExtraBits[static_cast<std::size_t>(c)];
    DistanceClasses.LargestGap[c] = static_cast<WORD>(sum - 1);
  }
  DistanceClasses.GreatestGap = static_cast<WORD>(sum - 1);
  DistanceClasses.WindowSize = static_cast<WORD>(sum + MaxMatchLength - 1);
}
