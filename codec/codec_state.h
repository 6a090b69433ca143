// The codec's state: one set serves one pack or unpack at a time, on one thread. The module's
// own set (SharedCodec, under the names CodecStatus, BitReader, HuffmanModel, ...) serves the
// saver's and the tools' calls; work on another thread takes a CodecState of its own.
// ResetCodec starts every pack and unpack; only the status outlives them.
#pragma once

#include <cstdio>

#include "codec/format_constants.h"
#include "platform/types.h"

// Values of CodecStatus: the last failure the codec met. Never cleared by the codec.
inline constexpr WORD CodecStatusNone = 0;
inline constexpr WORD CodecStatusInputEnded = 1;   // the picture data ended before the end symbol
inline constexpr WORD CodecStatusNoMemory = 2;     // the window or a chain table was not available
inline constexpr WORD CodecStatusNoInput = 3;      // the input file could not be opened
inline constexpr WORD CodecStatusNoOutput = 4;     // the output file could not be opened

struct CodecState;

// Input bits, most significant bit of each byte first.
struct BitReaderState {
  CodecState* Codec = nullptr;  // the state whose counters and tree this reader serves
  std::FILE* Stream = nullptr;
  INT BitsLeft = 0;      // bits of CurrentByte not yet delivered
  WORD CurrentByte = 0;  // bit 7 is the next bit to deliver
  // Set when a read met the end of the stream; from then on every bit is 0 and the stream is
  // not read again (a terminal or pipe is not asked twice past its end).
  bool InputEnded = false;
  // Bytes an unpack read from the stream in blocks beyond the last one it took: they follow
  // the end symbol (PictureDataEndedCleanly).
  DWORD BytesReadAhead = 0;
};

// Output bits, gathered into bytes most significant bit first.
struct BitWriterState {
  CodecState* Codec = nullptr;  // the state whose counters and tree this writer serves
  std::FILE* Stream = nullptr;
  WORD PendingBits = 0;   // 0 to 7 bits gathered for the next byte
  WORD Accumulator = 0;   // bits enter from the right; only the low 8 bits are ever written
};

// The adaptive Huffman tree (FORMAT.md, "The adaptive code"). Node numbers index Node directly:
// entry 0 is unused, 1 is the root, 629 to 1257 are the leaves. One node's fields sit together
// (8 bytes), since every step of an update reads a node's parent, children and count at once.
// Counts are 16-bit two's-complement and wrap.
inline constexpr int LeftChild = 0;   // Child index for a 0 bit
inline constexpr int RightChild = 1;  // Child index for a 1 bit
struct HuffmanNode {
  WORD Parent;    // nodes 2 to 1257
  INT Count;
  WORD Child[2];  // internal nodes 1 to 628: Child[LeftChild], Child[RightChild]; 0 in leaves
};
// The unpacker takes the first TopLevels levels of the tree at once, from the next TopLevels
// bits p (the first bit the most significant): Reached[p] is the node they lead to (a leaf may
// be reached sooner) with the bits used in bits 16 and up. The node at depth d that the first
// d bits q lead to, and its sibling, are NodeAt[TopSlot(d, q)] and SiblingAt[TopSlot(d, q)]
// (0 past a leaf).
inline constexpr int TopLevels = 6;
inline constexpr int TopPrefixes = 1 << TopLevels;
constexpr unsigned TopSlot(int depth, unsigned first_bits) { return (1u << depth) | first_bits; }
struct TopOfTree {
  DWORD Reached[TopPrefixes];
  WORD NodeAt[2 * TopPrefixes];
  WORD SiblingAt[2 * TopPrefixes];
};
// Below the top, two levels at a time: for internal node n and the next two bits b (the first
// bit in bit 1), TwoLevelStep[n][b] holds the node those bits lead to (a leaf may be reached
// after one bit), the node between, and how many bits were used (two_level_step.h).
//
// The invariant of the walk tables: after every symbol that an update with WalkTables::Kept
// took (leaf_path.h), Top and TwoLevelStep equal what BuildWalkTables builds from Node. Each
// change of the tree's shape rebuilds the entries through it; Debug builds check the whole
// tables every WalkCheckInterval symbols of the unpacker (huffman_model.h).
struct HuffmanTree {
  HuffmanNode Node[picture_format::NodeCount + 1];
  DWORD TwoLevelStep[picture_format::FirstLeafNode][4];
  TopOfTree Top;
};

// The gap of each distance class, computed by ResetCodec from the extra-bit counts.
struct DistanceClassTable {
  WORD Base[picture_format::ClassCount];
  WORD LargestGap[picture_format::ClassCount];
  WORD GreatestGap;
  WORD WindowSize;
};

struct CodecState {
  WORD Status = CodecStatusNone;
  DWORD BytesRead = 0;      // bytes taken from the input stream since ResetCodec
  DWORD BytesWritten = 0;   // bytes put to the output stream since ResetCodec
  // Set by an unpack that met a match reaching before the first byte of its output, which no
  // file the packer writes holds: the mark of bytes that are no picture file.
  bool MatchBeforeStart = false;
  BitReaderState BitReader;
  BitWriterState BitWriter;
  HuffmanTree Model;
  DistanceClassTable Classes;
};

// The module's own codec state and the names its fields go by.
extern CodecState SharedCodec;
inline WORD& CodecStatus = SharedCodec.Status;
inline DWORD& BytesRead = SharedCodec.BytesRead;
inline DWORD& BytesWritten = SharedCodec.BytesWritten;
inline bool& MatchBeforeStart = SharedCodec.MatchBeforeStart;
inline BitReaderState& BitReader = SharedCodec.BitReader;
inline BitWriterState& BitWriter = SharedCodec.BitWriter;
inline HuffmanTree& HuffmanModel = SharedCodec.Model;
inline DistanceClassTable& DistanceClasses = SharedCodec.Classes;

// Clears the bit reader and writer (their streams included, both then serving `codec`) and the
// byte counters, rebuilds the initial tree and the distance-class table. Leaves the status alone.
void ResetCodec(CodecState& codec);
// ResetCodec of the module's own state.
void ResetCodec();
