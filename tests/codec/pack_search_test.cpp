// The packer's match search where it takes short cuts: a lazy look made only when it can
// change the choice and only until it does, chains that positions leave by distance, heads
// kept to 16 bits of the input offset, and a run's candidates taken at once. Each must choose exactly what the reference codec chooses.
#include <gtest/gtest.h>

#include <cstdint>

#include "codec/format_constants.h"
#include "codec/packer_state.h"
#include "tests/codec/codec_test_support.h"
#include "tests/codec/reference_codec.h"

namespace {

using namespace codec_test;
using picture_format::WindowSize;

// Records that share their first bytes and differ after them: long chains, and candidates of
// every length. `top` is the highest byte value (above 127 makes the input binary).
Bytes SharedPrefixRecords(std::size_t size, int top, std::uint32_t seed) {
  const Bytes noise = RandomBytes(size, seed);
  Bytes bytes;
  for (std::size_t i = 0; bytes.size() < size; ++i) {
    const std::uint8_t tail = static_cast<std::uint8_t>(noise[i] % (top + 1));
    const std::size_t shared = noise[(i + 1) % noise.size()] % 12;
    for (std::size_t k = 0; k < 3 + shared; ++k) bytes.push_back(static_cast<std::uint8_t>(0x41 + k % 5));
    bytes.push_back(tail);
  }
  bytes.resize(size);
  return bytes;
}

// A random block repeated with a few bytes changed each time, the block as long as `period`:
// the best candidates sit near the far end of the window, where positions leave it.
Bytes RepeatsFromTheWindowsEnd(std::size_t size, std::size_t period) {
  const Bytes block = RandomBytes(period, static_cast<std::uint32_t>(period));
  Bytes bytes;
  while (bytes.size() < size) {
    bytes.insert(bytes.end(), block.begin(), block.end());
    bytes[bytes.size() - 1 - bytes.size() % 97] ^= 0x55;
  }
  bytes.resize(size);
  return bytes;
}

// Runs of equal bytes of every length (some longer than the chain limits), mostly of a few
// values, each followed by a few bytes of a small alphabet: the search takes a run's candidates
// at once, ends among them or walks on past the run's first byte to older contexts.
Bytes RunsOfEveryLength(std::size_t size, int top, std::uint32_t seed) {
  const Bytes noise = RandomBytes(size, seed);
  Bytes bytes;
  for (std::size_t i = 0; bytes.size() < size; i += 4) {
    const auto pick = [&](std::size_t k) { return noise[(i + k) % noise.size()]; };
    const auto value = static_cast<std::uint8_t>(pick(0) % 3 == 0 ? 0 : pick(0) % (top + 1));
    const std::size_t length = pick(1) % 4 == 0 ? std::size_t{pick(2)} * 9 : pick(2) % 70;
    bytes.insert(bytes.end(), length, value);
    for (std::size_t k = 0; k < pick(3) % 4; ++k) {
      bytes.push_back(static_cast<std::uint8_t>(pick(k) % 4));
    }
  }
  bytes.resize(size);
  return bytes;
}

// A run from the first byte on, longer than the window, broken once.
Bytes RunFromTheStart(std::size_t size) {
  Bytes bytes(size, 0x00);
  bytes[size / 2] = 0x01;
  return bytes;
}

TEST(codec_pack_search, ShortCutsChooseWhatTheReferenceChooses) {
  struct Case {
    const char* what;
    Bytes input;
  };
  const Case cases[] = {
      // Chains longer than the limits of the lazy look (20, or 50 for text) and of the search
      // (200, or 1000), with candidates of every length for the lazy look to beat.
      {"long chains, binary", SharedPrefixRecords(3 * WindowSize, 255, 1)},
      {"long chains, not binary", SharedPrefixRecords(3 * WindowSize, 127, 2)},
      {"repeats from the window's end", RepeatsFromTheWindowsEnd(4 * WindowSize, WindowSize - 64)},
      {"repeats just inside it", RepeatsFromTheWindowsEnd(4 * WindowSize, WindowSize - 70)},
      {"repeats just outside it", RepeatsFromTheWindowsEnd(4 * WindowSize, WindowSize - 62)},
      {"runs, binary", RunsOfEveryLength(3 * WindowSize, 255, 3)},
      {"runs, not binary", RunsOfEveryLength(3 * WindowSize, 127, 4)},
      {"a run from the first byte", RunFromTheStart(3 * WindowSize)},
  };
  for (const Case& c : cases) {
    const Bytes picture = PackBytes(c.input);
    EXPECT_EQ(picture, reference::Pack(c.input)) << c.what;
    EXPECT_EQ(UnpackBytes(picture), c.input) << c.what;
  }
}

// A chain's head is kept as the low 16 bits of its input offset. A head that left the window
// more than 65536 bytes ago must not be taken for a position close by: a search 65536 + 40
// bytes on would find a false candidate 40 bytes back. The only trace such a candidate can
// leave is the gap it was accepted with, so the same input with a longer stretch (by whole
// 64-byte matches) between the two must leave the same MatchGap.
TEST(codec_pack_search, AHeadThatLeftLongAgoIsNotTakenForANearOne) {
  const auto pack_with_repeat_at = [](std::size_t offset) {
    Bytes input(offset + 3, 0x00);
    const Bytes prefix = {0x01, 0x02, 0x03};  // at the start and at `offset`, nowhere between
    std::copy(prefix.begin(), prefix.end(), input.begin());
    std::copy(prefix.begin(), prefix.end(), input.begin() + static_cast<std::ptrdiff_t>(offset));
    input[offset - 40] = 0x01;  // where a false head would point: its first byte agrees
    input[offset - 2] = 0x07;   // so that no match runs from the zeros into the prefix
    input[offset - 1] = 0x08;
    EXPECT_EQ(PackBytes(input), reference::Pack(input)) << offset;
    return MatchGap;
  };
  const WORD near = pack_with_repeat_at(65536 + 40);
  EXPECT_EQ(near, pack_with_repeat_at(65536 + 40 + 400 * 64));
}

}  // namespace
