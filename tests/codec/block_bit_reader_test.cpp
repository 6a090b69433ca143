// The unpacker's block reader and table-driven decoder against the bit-by-bit reader and
// decoder: the same bits, the same symbols, the same state left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "codec/bit_stream.h"
#include "codec/huffman_model.h"
#include "codec/two_level_decode.h"
#include "tests/codec/codec_test_support.h"

namespace {

using namespace codec_test;

struct ReadCase {
  const char* name;
  Bytes input;
  std::vector<int> takes;  // bit counts, in order
};

TEST(codec_block_reader, GivesReadBitsBitsAndLeavesItsState) {
  const std::vector<ReadCase> cases = {
      {"empty input", {}, {1, 3}},
      {"ends exactly at the last bit", FromHex("8F 00 FF"), {5, 7, 12}},
      {"stops inside a byte, more bytes behind", FromHex("8F 3C 55 AA 01"), {3, 9}},
      {"runs past the end", FromHex("8F 3C"), {10, 10, 16}},
      {"crosses the block boundary", RandomBytes(70000, 5), std::vector<int>(43077, 13)},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* by_bits = StreamWith(c.input);
    ResetCodec();
    CodecStatus = CodecStatusNone;
    BitReader.Stream = by_bits;
    std::FILE* by_blocks = StreamWith(c.input);
    auto codec = std::make_unique<CodecState>();
    ResetCodec(*codec);
    codec->BitReader.Stream = by_blocks;
    BlockBitReader blocks(by_blocks);
    for (std::size_t i = 0; i < c.takes.size(); ++i) {
      ASSERT_EQ(blocks.TakeLeastFirst(c.takes[i]), ReadBits(BitReader, static_cast<INT>(c.takes[i]))) << "take " << i;
      ASSERT_EQ(blocks.PastEnd(), BitReader.InputEnded) << "take " << i;
    }
    const DWORD ahead = blocks.WriteBack(codec->BitReader);
    EXPECT_EQ(codec->BitReader.BitsLeft, BitReader.BitsLeft);
    EXPECT_EQ(codec->BitReader.CurrentByte & 0xFFu, BitReader.CurrentByte & 0xFFu);
    EXPECT_EQ(codec->BitReader.InputEnded, BitReader.InputEnded);
    EXPECT_EQ(codec->BytesRead, BytesRead);
    EXPECT_EQ(codec->Status, CodecStatus);
    EXPECT_EQ(ahead, c.input.size() - BytesRead);  // all of it was read: a short file
    std::fclose(by_bits);
    std::fclose(by_blocks);
  }
  CodecStatus = CodecStatusNone;
}

// Symbols that drive the tree into odd shapes: one that dominates until its count wraps (codes
// then run longer than a fill's bits), and a skewed random mix with many swaps and rescales.
std::vector<WORD> DominantThenAll() {
  std::vector<WORD> symbols(40000, 65);
  for (WORD s = 0; s < 629; ++s) symbols.push_back(s);
  return symbols;
}

std::vector<WORD> SkewedMix() {
  std::vector<WORD> symbols;
  std::uint32_t state = 12345;
  for (int i = 0; i < 30000; ++i) {
    state = state * 1103515245u + 12345u;
    const unsigned r = (state >> 8) % 1000;
    symbols.push_back(static_cast<WORD>(r < 600 ? r % 40 : r < 900 ? 300 + r % 100 : r % 629));
  }
  return symbols;
}

// The length of symbol's code in the module's tree.
int CodeLength(WORD symbol) {
  int depth = 0;
  for (int n = symbol + 629; n != 1; n = HuffmanModel.Node[n].Parent) ++depth;
  return depth;
}

TEST(codec_block_reader, TheFastWalkFollowsTheTreeAndItsTablesStayCurrent) {
  struct SymbolCase {
    const char* name;
    std::vector<WORD> symbols;
    int deepest_at_least;
  };
  const std::vector<SymbolCase> cases = {{"dominant, then all", DominantThenAll(), 65},
                                         {"skewed mix", SkewedMix(), 10}};
  for (const SymbolCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* stream = std::tmpfile();
    ResetCodec();
    BitWriter.Stream = stream;
    int deepest = 0;
    for (WORD s : c.symbols) {
      deepest = std::max(deepest, CodeLength(s));
      EncodeSymbol(BitWriter, s);
    }
    FlushBits(BitWriter);
    EXPECT_GE(deepest, c.deepest_at_least);
    const HuffmanTree encoded = HuffmanModel;

    std::rewind(stream);
    auto codec = std::make_unique<CodecState>();
    ResetCodec(*codec);
    BlockBitReader bits(stream);
    for (std::size_t i = 0; i < c.symbols.size(); ++i) {
      ASSERT_EQ(DecodeSymbol(bits, codec->Model), c.symbols[i]) << "symbol " << i;
    }
    EXPECT_FALSE(bits.PastEnd());
    std::fclose(stream);

    // Both sides end with the same tree, and the decoder's walk tables are those its shape
    // gives (the encoder leaves its own: every unpack builds them afresh).
    EXPECT_EQ(std::memcmp(codec->Model.Node, encoded.Node, sizeof encoded.Node), 0);
    EXPECT_TRUE(WalkTablesMatchTree(codec->Model));
  }
}

}  // namespace
