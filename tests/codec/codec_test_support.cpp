/*
 * Runs the codec over byte vectors by way of temporary stdio streams, and makes the inputs for it.
 * RunOver feeds a stream to an operation and collects what it wrote; packing, unpacking,
 * PictureBuilder and ListSymbols all go through it. The last two drive the codec's shared model
 * and bit streams directly, so each resets the codec before attaching its stream. Both turn a gap
 * into a distance class and extra bits by the same rule, which lets tests compare built, listed
 * and expected symbols.
 */
#include "tests/codec/codec_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "codec/bit_stream.h"
#include "codec/huffman_model.h"
#include "codec/picture_file.h"

namespace codec_test {
namespace {

using namespace picture_format;

template <typename Operation>
Bytes RunOver(const Bytes& input, Operation operation) {
  std::FILE* in = StreamWith(input);
  std::FILE* out = std::tmpfile();
  operation(in, out);
  Bytes result = ContentOf(out);
  std::fclose(out);
  std::fclose(in);
  return result;
}

}  // namespace

// The caller closes the stream. The rewind lets the codec read from the first byte, not from where
// writing stopped.
std::FILE* StreamWith(const Bytes& bytes) {
  std::FILE* stream = std::tmpfile();
  if (stream == nullptr) throw std::runtime_error("tmpfile failed");
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::rewind(stream);
  return stream;
}

Bytes ContentOf(std::FILE* stream) {
  std::fflush(stream);
  std::rewind(stream);
  Bytes bytes;
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) bytes.push_back(static_cast<std::uint8_t>(c));
  return bytes;
}

Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes FromHex(const std::string& hex) {
  Bytes bytes;
  for (std::size_t i = 0; i < hex.size();) {
    if (hex[i] == ' ') { ++i; continue; }
    // Takes exactly two digits at a time, so a single digit needs its leading zero; std::stoi
    // throws if the pair does not start with a hex digit.
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return bytes;
}

std::string ToHex(const Bytes& bytes) {
  std::string text;
  char digits[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", b);
    if (!text.empty()) text += ' ';
    text += digits;
  }
  return text;
}

Bytes PackBytes(const Bytes& input) { return RunOver(input, PackStream); }
Bytes UnpackBytes(const Bytes& picture) { return RunOver(picture, UnpackStream); }

PictureBuilder& PictureBuilder::Literals(const Bytes& bytes) {
  for (std::uint8_t b : bytes) symbols_.push_back({b, -1});
  return *this;
}

PictureBuilder& PictureBuilder::Match(int length, int gap) {
  symbols_.push_back(MatchSymbol(length, gap));
  return *this;
}

// Call once per builder: the end symbol is appended to symbols_ itself, so a second call would
// write two.
Bytes PictureBuilder::Finish() {
  symbols_.push_back({EndSymbol, -1});
  return RunOver({}, [this](std::FILE*, std::FILE* out) {
    ResetCodec();
    BitWriter.Stream = out;
    for (const CodedSymbol& s : symbols_) {
      EncodeSymbol(BitWriter, static_cast<WORD>(s.symbol));
      if (s.symbol > EndSymbol) {
        // Match symbols come in blocks of LengthsPerClass, one block per distance class, so the
        // division drops the length and leaves the class.
        const int c = (s.symbol - FirstMatchSymbol) / LengthsPerClass;
        WriteBits(BitWriter, static_cast<WORD>(s.gap - DistanceClasses.Base[c]),
                  static_cast<INT>(ClassExtraBits[static_cast<std::size_t>(c)]));
      }
    }
    // Without the flush, the bits of an unfinished last byte would be missing from the result.
    FlushBits(BitWriter);
  });
}

std::vector<CodedSymbol> ListSymbols(const Bytes& picture) {
  std::vector<CodedSymbol> symbols;
  RunOver(picture, [&symbols](std::FILE* in, std::FILE*) {
    ResetCodec();
    BitReader.Stream = in;
    for (;;) {
      const int s = DecodeSymbol(BitReader);
      // Past the end the reader delivers 0 bits, which would still decode to some symbol. Extra
      // bits cut short are caught here too, on the next turn of the loop.
      if (BitReader.InputEnded) throw std::runtime_error("picture data ended early");
      if (s <= EndSymbol) {
        symbols.push_back({s, -1});
        if (s == EndSymbol) return;
        continue;
      }
      const int c = (s - FirstMatchSymbol) / LengthsPerClass;
      const int extra = ReadBits(BitReader, static_cast<INT>(ClassExtraBits[static_cast<std::size_t>(c)]));
      symbols.push_back({s, DistanceClasses.Base[c] + extra});
    }
  });
  return symbols;
}

// The cast keeps bytes above 127 positive where char is signed, matching the decoded symbol.
CodedSymbol LiteralSymbol(char byte) { return {static_cast<std::uint8_t>(byte), -1}; }

CodedSymbol MatchSymbol(int length, int gap) {
  int c = 0;
  // The largest gap that classes 0 to c can hold. If class 0 had 4 extra bits and class 1 had 6,
  // it would go from 15 to 79, putting gap 15 in class 0 and gap 16 in class 1. The gap must fit
  // the last class, or the loop runs past the table.
  int largest = (1 << ClassExtraBits[0]) - 1;
  while (largest < gap) largest += 1 << ClassExtraBits[static_cast<std::size_t>(++c)];
  return {FirstMatchSymbol + LengthsPerClass * c + length - MinMatchLength, gap};
}

Bytes RandomBytes(std::size_t size, std::uint32_t seed) {
  // The standard fixes this generator's sequence, so a seed gives the same bytes on every
  // platform.
  std::mt19937 rng(seed);
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng() & 0xFF);
  return bytes;
}

Bytes RepetitiveBytes(std::size_t size) {
  Bytes bytes;
  std::mt19937 rng(7);
  while (bytes.size() < size) {
    const auto value = static_cast<std::uint8_t>(rng() % 4);
    const std::size_t run = rng() % 300 + 1;
    if (rng() % 2 == 0) {
      bytes.insert(bytes.end(), run, value);
    } else {
      for (std::size_t i = 0; i < run; ++i) bytes.push_back(static_cast<std::uint8_t>("abcab"[i % 5]));
    }
  }
  // The last run may overshoot by up to 299 bytes.
  bytes.resize(size);
  return bytes;
}

Bytes TextLikeBytes(std::size_t size) {
  static const char* const words[] = {"the", "picture", "slide", "window", "of", "a", "show",
                                      "palette", "and", "colour", "screen", "saver"};
  std::mt19937 rng(11);
  std::string text;
  while (text.size() < size) {
    const std::size_t n = rng() % 9 + 1;
    for (std::size_t i = 0; i < n; ++i) {
      text += words[rng() % std::size(words)];
      text += i + 1 < n ? ' ' : '\n';
    }
  }
  text.resize(size);
  return FromText(text);
}

Bytes BmpLikeBytes(std::size_t size) {
  Bytes bytes = {'B', 'M'};
  // With the two letters this makes 54 header bytes; i == 12 lands at offset 14, where a BMP keeps
  // its info header size, 40.
  for (int i = 0; i < 52; ++i) bytes.push_back(static_cast<std::uint8_t>(i == 12 ? 40 : i % 7));
  for (int i = 0; i < 256 && bytes.size() < size; ++i) {
    for (int k : {i, 255 - i, i / 2, 0}) bytes.push_back(static_cast<std::uint8_t>(k));
  }
  for (std::size_t p = 0; bytes.size() < size; ++p) {
    const std::size_t x = p % 640;
    const std::size_t y = p / 640;
    bytes.push_back(static_cast<std::uint8_t>((x / 8 + y / 16 + (x * y) / 4096) & 0xFF));
  }
  // Trims a size shorter than the header, or one that ends inside a four-byte palette entry.
  bytes.resize(size);
  return bytes;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "codec-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so path_ is taken from pattern only afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Passing an error code keeps remove_all from throwing filesystem errors out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace codec_test
