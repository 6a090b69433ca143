// The adaptive model and the bit streams: codes of a fresh tree, the rescale, dominant symbols.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "codec/bit_stream.h"
#include "codec/huffman_model.h"
#include "tests/codec/codec_test_support.h"

namespace {

using namespace codec_test;

// The bits EncodeSymbol writes for symbols, coded one after another from a fresh model.
std::string CodeBits(const std::vector<WORD>& symbols) {
  std::FILE* out = std::tmpfile();
  ResetCodec();
  BitWriter.Stream = out;
  for (WORD s : symbols) EncodeSymbol(BitWriter, s);
  const unsigned total = BytesWritten * 8u + BitWriter.PendingBits;
  FlushBits(BitWriter);
  std::rewind(out);
  std::string bits;
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) {
    for (int b = 7; b >= 0; --b) bits += ((c >> b) & 1) != 0 ? '1' : '0';
  }
  std::fclose(out);
  bits.resize(total);
  return bits;
}

struct CodeCase {
  std::vector<WORD> symbols;
  std::string bits;
};

TEST(codec_model, CodesFromAFreshTree) {
  const CodeCase cases[] = {
      {{0}, "001110101"},          {{256}, "101110101"},
      {{394}, "111111111"},        {{395}, "0000000000"},
      {{628}, "0011101001"},       {{97, 256}, "011010110" "0101110101"},
  };
  for (const CodeCase& c : cases) {
    EXPECT_EQ(CodeBits(c.symbols), c.bits) << "first symbol " << c.symbols.front();
  }
}

TEST(codec_model, RescaleOnlyWhenTheRootHoldsExactly2000) {
  // The path of leaf 629 (symbol 0) has siblings of count 1 at every level, so with the leaf at 3
  // the root's left child sums to 11 and node 3 decides the root's count.
  struct Case {
    INT node3;
    INT root, leaf, sibling_leaf, node3_after;
  };
  const Case cases[] = {{1989, 1000, 1, 0, 994}, {1990, 2001, 3, 1, 1990}};
  for (const Case& c : cases) {
    ResetCodec();
    HuffmanModel.Node[3].Count = c.node3;
    HuffmanModel.Node[629].Count = 3;
    RecomputeCounts(629, 630);
    EXPECT_EQ(HuffmanModel.Node[1].Count, c.root) << c.node3;
    EXPECT_EQ(HuffmanModel.Node[629].Count, c.leaf) << c.node3;
    EXPECT_EQ(HuffmanModel.Node[630].Count, c.sibling_leaf) << c.node3;
    EXPECT_EQ(HuffmanModel.Node[3].Count, c.node3_after) << c.node3;
  }
}

int DepthOf(int symbol) {
  int depth = 0;
  for (int node = symbol + 629; node != 1; node = HuffmanModel.Node[node].Parent) ++depth;
  return depth;
}

TEST(codec_model, DominantSymbolRisesToTheRootAndItsCountWraps) {
  constexpr int repeats = 40000;  // enough to pass 32767 once the leaf sits under the root
  std::vector<WORD> symbols(repeats, 65);
  for (WORD s = 0; s < 629; ++s) symbols.push_back(s);  // then every symbol, down to deep codes
  symbols.push_back(256);

  std::FILE* stream = std::tmpfile();
  ResetCodec();
  BitWriter.Stream = stream;
  int deepest = 0;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    if (i == repeats) {
      EXPECT_EQ(HuffmanModel.Node[65 + 629].Parent, 1);
      // Only the leaf's own count rose once it sat under the root: it never halved, and wrapped.
      EXPECT_LT(HuffmanModel.Node[65 + 629].Count, 0);
    }
    if (i >= repeats) deepest = std::max(deepest, DepthOf(symbols[i]));
    EncodeSymbol(BitWriter, symbols[i]);
  }
  FlushBits(BitWriter);
  EXPECT_GT(deepest, 64);  // codes longer than a machine word were written

  // The decoder follows the same tree through all of it.
  std::rewind(stream);
  ResetCodec();
  BitReader.Stream = stream;
  std::vector<WORD> decoded;
  for (std::size_t i = 0; i < symbols.size(); ++i) decoded.push_back(DecodeSymbol(BitReader));
  std::fclose(stream);
  EXPECT_EQ(decoded, symbols);
  EXPECT_FALSE(BitReader.InputEnded);
}

TEST(codec_bits, FlushWritesPendingBitsAtTheTop) {
  struct Case {
    std::vector<WORD> bits;
    Bytes written;
  };
  const Case cases[] = {{{}, {}}, {{1}, {0x80}}, {{1, 0, 1}, {0xA0}}, {{1, 1, 1, 1, 1, 1, 1, 1}, {0xFF}}};
  for (const Case& c : cases) {
    std::FILE* out = std::tmpfile();
    ResetCodec();
    BitWriter.Stream = out;
    for (WORD bit : c.bits) WriteBit(BitWriter, bit);
    FlushBits(BitWriter);
    std::rewind(out);
    Bytes bytes;
    for (int ch = std::fgetc(out); ch != EOF; ch = std::fgetc(out)) bytes.push_back(static_cast<std::uint8_t>(ch));
    std::fclose(out);
    EXPECT_EQ(bytes, c.written) << c.bits.size() << " bits";
    EXPECT_EQ(BytesWritten, c.written.size());
  }
}

// The bytes that `write` puts out after `pending` one bits, flushed.
template <typename Write>
Bytes WrittenAfter(int pending, Write write) {
  std::FILE* out = std::tmpfile();
  ResetCodec();
  BitWriter.Stream = out;
  for (int i = 0; i < pending; ++i) WriteBit(BitWriter, 1);
  write();
  FlushBits(BitWriter);
  const Bytes bytes = ContentOf(out);
  std::fclose(out);
  return bytes;
}

TEST(codec_bits, WriteBitsIsLeastSignificantFirst) {
  struct Case {
    WORD value;
    INT count;
  };
  const Case cases[] = {{0x5, 0}, {0x1, 1}, {0xB, 4}, {0x2A5C, 14}, {0xFFFF, 16}, {0x8001, 20}};
  for (const Case& c : cases) {
    for (int pending = 0; pending < 8; pending += 3) {
      const Bytes bulk = WrittenAfter(pending, [&] { WriteBits(BitWriter, c.value, c.count); });
      const Bytes by_bit = WrittenAfter(pending, [&] {
        for (int i = 0; i < c.count; ++i) WriteBit(BitWriter, static_cast<WORD>(i < 16 ? (c.value >> i) & 1u : 0u));
      });
      EXPECT_EQ(ToHex(bulk), ToHex(by_bit)) << c.count << " bits of " << c.value << " after " << pending;
    }
  }
}

TEST(codec_bits, ReadBitsLeastSignificantFirstAndTheEndOfInput) {
  std::FILE* in = std::tmpfile();
  std::fputc(0x8F, in);  // bits 1000 1111
  std::rewind(in);
  ResetCodec();
  CodecStatus = CodecStatusNone;
  BitReader.Stream = in;
  EXPECT_EQ(ReadBits(BitReader, 0), 0);
  EXPECT_EQ(BytesRead, 0u);
  EXPECT_EQ(ReadBits(BitReader, 4), 1);
  EXPECT_EQ(ReadBits(BitReader, 4), 15);
  EXPECT_EQ(CodecStatus, CodecStatusNone);
  // Past the end: 0 bits, status 1, nothing counted, and the same again on every later call.
  EXPECT_EQ(ReadBit(BitReader), 0);
  EXPECT_EQ(CodecStatus, CodecStatusInputEnded);
  EXPECT_EQ(BytesRead, 1u);
  std::ungetc(0xFF, in);  // a stream that would deliver more is not asked again
  EXPECT_EQ(ReadBits(BitReader, 8), 0);
  EXPECT_EQ(BytesRead, 1u);
  std::fclose(in);
  CodecStatus = CodecStatusNone;
}

}  // namespace
