// Helpers for the codec tests: running the codec over byte vectors through temporary streams,
// composing picture files symbol by symbol, listing the symbols of a picture file, and the
// families of inputs the round trips use.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace codec_test {

using Bytes = std::vector<std::uint8_t>;

Bytes FromText(const std::string& text);
Bytes FromHex(const std::string& hex);   // "6B 2E A0"
std::string ToHex(const Bytes& bytes);   // "6B 2E A0"

// A temporary stream holding bytes, read from its start; and all a stream holds.
std::FILE* StreamWith(const Bytes& bytes);
Bytes ContentOf(std::FILE* stream);

// PackStream / UnpackStream over temporary files.
Bytes PackBytes(const Bytes& input);
Bytes UnpackBytes(const Bytes& picture);

// A symbol of a picture file as the unpacker sees it; gap is -1 for literals and the end.
struct CodedSymbol {
  int symbol;
  int gap;
  bool operator==(const CodedSymbol&) const = default;
};

// Writes symbols (and the extra bits of matches) with the codec's own model, from a fresh one.
class PictureBuilder {
 public:
  PictureBuilder& Literals(const Bytes& bytes);
  PictureBuilder& Match(int length, int gap);
  Bytes Finish();  // adds the end symbol

 private:
  std::vector<CodedSymbol> symbols_;
};

// The symbols of picture up to and including the end symbol.
std::vector<CodedSymbol> ListSymbols(const Bytes& picture);
CodedSymbol LiteralSymbol(char byte);
CodedSymbol MatchSymbol(int length, int gap);

// Deterministic inputs of a given size.
Bytes RandomBytes(std::size_t size, std::uint32_t seed);
Bytes RepetitiveBytes(std::size_t size);  // long runs and short repeated patterns
Bytes TextLikeBytes(std::size_t size);    // lines of words, many repeated
Bytes BmpLikeBytes(std::size_t size);     // a BMP header, palette and smooth pixel rows

// A temporary directory removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);

}  // namespace codec_test
