#include "tools/cbmtool/png_texts.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A text chunk larger than this is passed over, and a compressed text may grow to this size at
// most: a title or description is a line, not a book.
constexpr std::uint32_t kLargestText = 1 << 20;

struct Close {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::uint32_t BigEndian(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

// The zlib stream `compressed` inflated; none when it is damaged or grows past kLargestText.
bool Inflate(std::string_view compressed, std::string& text) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  text.clear();
  int result = Z_OK;
  while (result == Z_OK && text.size() < kLargestText) {
    char buffer[16384];
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    result = inflate(&stream, Z_NO_FLUSH);
    text.append(buffer, sizeof buffer - stream.avail_out);
  }
  inflateEnd(&stream);
  return result == Z_STREAM_END;
}

// The text of chunk `type` with `data`, when its keyword is `keyword`.
bool TextOfChunk(std::string_view type, std::string_view data, const std::string& keyword,
                 std::string& text) {
  const std::size_t end_of_keyword = data.find('\0');
  if (end_of_keyword == std::string_view::npos || data.substr(0, end_of_keyword) != keyword)
    return false;
  std::string_view rest = data.substr(end_of_keyword + 1);
  if (type == "tEXt") {
    text = rest;
    return true;
  }
  if (type == "zTXt") return !rest.empty() && rest[0] == 0 && Inflate(rest.substr(1), text);
  // iTXt: compression flag and method, language tag, translated keyword, text.
  if (rest.size() < 2) return false;
  const bool compressed = rest[0] != 0;
  rest.remove_prefix(2);
  for (int field = 0; field < 2; ++field) {
    const std::size_t end = rest.find('\0');
    if (end == std::string_view::npos) return false;
    rest.remove_prefix(end + 1);
  }
  if (!compressed) {
    text = rest;
    return true;
  }
  return Inflate(rest, text);
}

}  // namespace

std::string PngText(const std::string& path, const std::string& keyword) {
  const std::unique_ptr<std::FILE, Close> file(std::fopen(path.c_str(), "rb"));
  if (!file) return {};
  unsigned char signature[sizeof kSignature];
  if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
      std::memcmp(signature, kSignature, sizeof kSignature) != 0) {
    return {};
  }
  for (;;) {
    unsigned char head[8];
    if (std::fread(head, 1, sizeof head, file.get()) != sizeof head) return {};
    const std::uint32_t length = BigEndian(head);
    const std::string_view type(reinterpret_cast<const char*>(head + 4), 4);
    if (type == "IEND" || length > 0x7FFFFFFF) return {};
    const bool text_chunk = type == "tEXt" || type == "zTXt" || type == "iTXt";
    if (text_chunk && length <= kLargestText) {
      std::string data(length, '\0');
      if (std::fread(data.data(), 1, length, file.get()) != length) return {};
      std::string text;
      if (TextOfChunk(type, data, keyword, text)) return text;
      if (std::fseek(file.get(), 4, SEEK_CUR) != 0) return {};  // the chunk's CRC
    } else if (std::fseek(file.get(), static_cast<long>(length) + 4, SEEK_CUR) != 0) {
      return {};
    }
  }
}
