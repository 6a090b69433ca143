#include "fuzz/memory_streams.h"

#include <cstdlib>

std::FILE* OpenReading(const std::uint8_t* data, std::size_t size) {
  static char empty = 0;
  // fmemopen wants a buffer of at least one byte; "r" then reads exactly size bytes.
  std::FILE* stream = size == 0 ? fmemopen(&empty, 1, "r") : fmemopen(const_cast<std::uint8_t*>(data), size, "r");
  if (stream == nullptr) std::abort();
  if (size == 0) std::fgetc(stream);  // consume the placeholder byte
  return stream;
}

std::vector<std::uint8_t> CollectOutput(std::FILE* input, void (*operation)(std::FILE*, std::FILE*)) {
  char* buffer = nullptr;
  std::size_t length = 0;
  std::FILE* output = open_memstream(&buffer, &length);
  if (output == nullptr) std::abort();
  operation(input, output);
  std::fclose(output);
  std::vector<std::uint8_t> bytes(buffer, buffer + length);
  std::free(buffer);
  return bytes;
}
