#include "codec/codec_state.h"

#include <algorithm>

using namespace picture_format;

WORD CodecStatus = CodecStatusNone;
DWORD BytesRead = 0;
DWORD BytesWritten = 0;
BitReaderState BitReader;
BitWriterState BitWriter;
HuffmanTree HuffmanModel;
DistanceClassTable DistanceClasses;

void ResetCodec() {
  BitReader = BitReaderState{};
  BitWriter = BitWriterState{};
  BytesRead = 0;
  BytesWritten = 0;

  // The complete tree in heap order: node i's children are 2i and 2i + 1.
  std::fill(std::begin(HuffmanModel.Count), std::end(HuffmanModel.Count), INT{1});
  HuffmanModel.Parent[0] = 0;
  HuffmanModel.Parent[RootNode] = 0;
  for (int i = 2; i <= NodeCount; ++i) HuffmanModel.Parent[i] = static_cast<WORD>(i / 2);
  HuffmanModel.LeftChild[0] = 0;
  HuffmanModel.RightChild[0] = 0;
  for (int i = 1; i < FirstLeafNode; ++i) {
    HuffmanModel.LeftChild[i] = static_cast<WORD>(2 * i);
    HuffmanModel.RightChild[i] = static_cast<WORD>(2 * i + 1);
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
