// A clarity-first second implementation of the picture format, laid out like codec/FORMAT.md,
// over byte vectors. It shares no code with codec/ and serves as the yardstick the optimised
// codec is checked against, in both directions.
#pragma once

#include <cstdint>
#include <vector>

namespace reference {

using Bytes = std::vector<std::uint8_t>;

// The picture file the packer's rules give for input.
Bytes Pack(const Bytes& input);

struct UnpackResult {
  Bytes output;
  bool ended_early = false;  // the data ended before the end symbol
};

// Decodes picture data; stops when the data ends before the end symbol, dropping the symbol
// whose bits ran out.
UnpackResult Unpack(const Bytes& picture);

}  // namespace reference
