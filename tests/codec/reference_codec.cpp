/*
 * Packs bytes into picture data and unpacks them again, coding literals, matches and an end symbol
 * with an adaptive binary tree. Packer reads ahead into a ring window, finds earlier copies
 * through hash chains and sends its symbols through a Model into a BitSink; Unpack walks a Model
 * of its own with the bits it reads. Both update the tree after a symbol, so they stay in step
 * only while they see the same symbols in the same order.
 */
#include "tests/codec/reference_codec.h"

#include <array>
#include <cstddef>

namespace reference {
namespace {

// The greatest gap plus the longest match, 21839 + 64, so even the furthest copy starts inside the
// window.
constexpr int kWindow = 21903;
constexpr int kGreatestGap = 21839;
constexpr std::array<int, 6> kExtraBits = {4, 6, 8, 10, 12, 14};

// Adds up the ranges of the classes below c: 0, 16, 80, 336, 1360, 5456, and 21840 for c = 6,
// which makes 21839 the largest gap of the last class.
int ClassBase(int c) {
  int base = 0;
  for (int i = 0; i < c; ++i) base += 1 << kExtraBits[static_cast<std::size_t>(i)];
  return base;
}
int ClassLargest(int c) { return ClassBase(c + 1) - 1; }

// The tree, counts as 16-bit signed values.
class Model {
 public:
  // Node 1 is the root, 2 to 628 are inner nodes, and leaves 629 to 1257 stand for symbols 0 to
  // 628. Inner counts start at 1 too, not at the sum of their children.
  Model() : parent_(1258), left_(629), right_(629), count_(1258, 1) {
    for (int i = 2; i <= 1257; ++i) parent_[Index(i)] = i / 2;
    for (int i = 1; i <= 628; ++i) {
      left_[Index(i)] = 2 * i;
      right_[Index(i)] = 2 * i + 1;
    }
  }

  // Climbs from leaf to root, then reverses the bits. In a new tree symbol 97 is leaf 726, binary
  // 1011010110, and its code is the digits after the leading 1: 011010110.
  std::vector<int> CodeOf(int symbol) const {
    std::vector<int> noted;
    for (int n = symbol + 629; n != 1; n = Parent(n)) noted.push_back(Right(Parent(n)) == n ? 1 : 0);
    return {noted.rbegin(), noted.rend()};
  }
  int Left(int n) const { return left_[Index(n)]; }
  int Right(int n) const { return right_[Index(n)]; }

  void Update(int symbol) {
    int n = symbol + 629;
    SetCount(n, count_[Index(n)] + 1);
    if (Parent(n) == 1) return;
    Recompute(n, Sibling(n));
    while (true) {
      const int p = Parent(n);
      const int g = Parent(p);
      const int u = Sibling(p);
      // A node that outweighs its parent's sibling trades places with it and gets a code one bit
      // shorter. In a new tree symbol 97 raises leaf 726 to 2 while node 362 is still 1, so they
      // swap; equal counts stay put.
      if (count_[Index(u)] < count_[Index(n)]) {
        const int w = Sibling(n);
        if (Left(g) == u) left_[Index(g)] = n; else right_[Index(g)] = n;
        if (Left(p) == n) left_[Index(p)] = u; else right_[Index(p)] = u;
        parent_[Index(u)] = p;
        parent_[Index(n)] = g;
        Recompute(u, w);
      }
      n = p;
      if (Parent(n) == 1) return;
    }
  }

 private:
  static std::size_t Index(int n) { return static_cast<std::size_t>(n); }
  int Parent(int n) const { return parent_[Index(n)]; }
  int Sibling(int n) const { return Left(Parent(n)) == n ? Right(Parent(n)) : Left(Parent(n)); }
  void SetCount(int n, int value) { count_[Index(n)] = static_cast<std::int16_t>(static_cast<std::uint16_t>(value)); }

  void Recompute(int a, int b) {
    while (true) {
      const int p = Parent(a);
      SetCount(p, count_[Index(a)] + count_[Index(b)]);
      a = p;
      if (a == 1) break;
      b = Sibling(a);
    }
    // Each count is rounded down on its own, so a parent may stop being the sum of its children: 3
    // and 3 under 6 become 1 and 1 under 3.
    if (count_[1] == 2000) {
      for (int i = 1; i <= 1257; ++i) count_[Index(i)] = static_cast<std::int16_t>(count_[Index(i)] >> 1);
    }
  }

  std::vector<int> parent_, left_, right_;
  std::vector<std::int16_t> count_;
};

class BitSink {
 public:
  void Put(int bit) {
    acc_ = (acc_ << 1) | (bit != 0 ? 1 : 0);
    if (++pending_ == 8) {
      bytes.push_back(static_cast<std::uint8_t>(acc_ & 0xFF));
      pending_ = 0;
    }
  }
  void Flush() {
    if (pending_ > 0) bytes.push_back(static_cast<std::uint8_t>((acc_ << (8 - pending_)) & 0xFF));
    pending_ = 0;
  }
  Bytes bytes;

 private:
  int acc_ = 0;
  int pending_ = 0;
};

class Packer {
 public:
  explicit Packer(const Bytes& input) : input_(input), window_(kWindow, 0) {}

  Bytes Run() {
    head_.assign(16384, -1);
    tail_.assign(16384, 0);
    older_.assign(kWindow, -1);
    newer_.assign(kWindow, -1);
    for (int i = 0; i < 3; ++i) {
      int byte = Read();
      if (byte < 0) return Finish();
      Code(byte);
      window_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(byte);
    }
    fill_ = 3;
    bool ended = false;
    // Only these bytes, at most 64, can set binary_; the first three and those read later are not
    // tested.
    for (int i = 0; i < 64; ++i) {
      int byte = Read();
      if (byte < 0) { ended = true; break; }
      At(fill_) = static_cast<std::uint8_t>(byte);
      ++fill_;
      if (byte > 127) binary_ = true;
    }
    ProbeTextLines();
    if (fill_ == 3) return Finish();
    int current = 3, insertion = 0, countdown = 0;
    bool in_match = false, wrapped = false;
    while (true) {
      // The first literal alone takes at least 9 bits, so the divisor is not zero. With 128 bytes
      // read and 65 written the quotient is 1, and text mode ends for good.
      if (text_ && read_ % 64 == 0 && static_cast<std::int32_t>(read_) / static_cast<std::int32_t>(sink_.bytes.size()) < 2) text_ = false;
      // Must come before the read below overwrites this slot, because the chain is found by
      // hashing the old bytes.
      if (wrapped) RemoveOldest(fill_);
      Insert(insertion);
      if (in_match) {
        --countdown;
        if (countdown == 1) in_match = false;
      } else {
        // This search comes first because both set gap_, and a match coded below needs the gap
        // found for current. A longer match one byte later makes this byte a literal; a tie takes
        // the match here.
        int next = Longest(current + 1, binary_ ? 20 : 50);
        int length = Longest(current, binary_ ? 200 : 1000);
        if (length < 3 || next > length) {
          Code(At(current));
        } else {
          in_match = true;
          countdown = length;
          int c = 0;
          while (ClassLargest(c) < gap_) ++c;
          // Length 5 at gap 100 falls in class 2 (80 to 335): symbol 257 + 124 + 2 = 383, then 20
          // in 8 extra bits, lowest first.
          Code(257 + 62 * c + (length - 3));
          int extra = gap_ - ClassBase(c);
          for (int b = 0; b < kExtraBits[static_cast<std::size_t>(c)]; ++b) sink_.Put((extra >> b) & 1);
        }
      }
      current = (current + 1) % kWindow;
      insertion = (insertion + 1) % kWindow;
      if (!ended) {
        int byte = Read();
        if (byte >= 0) {
          At(fill_) = static_cast<std::uint8_t>(byte);
          ++fill_;
        } else {
          ended = true;
          // Nothing is overwritten from here on, so old positions stay in their chains.
          wrapped = false;
        }
        if (fill_ == kWindow) { fill_ = 0; wrapped = true; }
      }
      if (current == fill_) break;
    }
    return Finish();
  }

 private:
  std::uint8_t& At(int p) { return window_[static_cast<std::size_t>(p % kWindow)]; }
  int Read() {
    if (pos_ >= input_.size()) return -1;
    ++read_;
    return input_[pos_++];
  }
  void Code(int symbol) {
    for (int bit : model_.CodeOf(symbol)) sink_.Put(bit);
    model_.Update(symbol);
  }
  Bytes Finish() {
    Code(256);
    sink_.Flush();
    return sink_.bytes;
  }
  int Hash(int p) { return (At(p) ^ (At(p + 1) << 4) ^ (At(p + 2) << 8)) & 0x3FFF; }
  static std::size_t I(int v) { return static_cast<std::size_t>(v); }
  void Insert(int p) {
    int h = Hash(p);
    if (head_[I(h)] == -1) { tail_[I(h)] = p; older_[I(p)] = -1; }
    else { older_[I(p)] = head_[I(h)]; newer_[I(head_[I(h)])] = p; }
    head_[I(h)] = p;
    newer_[I(p)] = -1;
  }
  void RemoveOldest(int p) {
    int h = Hash(p);
    if (tail_[I(h)] == head_[I(h)]) { head_[I(h)] = -1; return; }
    int t = tail_[I(h)];
    older_[I(newer_[I(t)])] = -1;
    tail_[I(h)] = newer_[I(t)];
  }
  // Walks the chain from newest to oldest, so among equal lengths the nearest copy wins. A copy
  // may not run into start itself, hence j < d and a gap, d - j, that is never negative.
  int Longest(int start, int limit) {
    if (start == kWindow) start = 0;
    int best = 0, counted = 0;
    for (int m = head_[I(Hash(start))]; m != -1; m = older_[I(m)]) {
      if (++counted > limit) break;
      if (At(start + best) != At(m + best)) continue;
      int d = ((start - m) % kWindow + kWindow) % kWindow;
      int avail = ((fill_ - start) % kWindow + kWindow) % kWindow;
      int j = 0;
      while (j < 64 && j < d && j < avail && At(start + j) == At(m + j)) ++j;
      int g = d - j;
      if (text_ && g > 15) break;
      // A match of three or fewer bytes must be near: up to the end of class 4 (5455) for binary
      // input, of class 3 (1359) otherwise.
      if (j > best && g <= kGreatestGap && (j > 3 || g <= (binary_ ? 5455 : 1359))) {
        best = j;
        gap_ = g;
      }
    }
    return best;
  }
  // Adds up how many bytes after each newline repeat the start of the line before; more than 16 in
  // the bytes read so far turns text mode on.
  void ProbeTextLines() {
    int count = 0, previous = 0;
    for (int i = 1; i <= 66 && i < fill_; ++i) {
      if (At(i - 1) != 0x0A) continue;
      int k = 0;
      while (i + k < fill_ && At(i + k) == At(previous + k)) ++k;
      count += k;
      previous = i;
    }
    if (count > 16) text_ = true;
  }

  const Bytes& input_;
  std::size_t pos_ = 0;
  std::uint32_t read_ = 0;
  Bytes window_;
  std::vector<int> head_, tail_, older_, newer_;
  int fill_ = 3;
  int gap_ = 0;
  bool binary_ = false;
  bool text_ = false;
  Model model_;
  BitSink sink_;
};

}  // namespace

Bytes Pack(const Bytes& input) { return Packer(input).Run(); }

UnpackResult Unpack(const Bytes& picture) {
  UnpackResult result;
  Model model;
  Bytes window(kWindow, 0);
  std::size_t bit_index = 0;
  bool ended = false;
  auto bit = [&]() -> int {
    if (bit_index / 8 >= picture.size()) { ended = true; return 0; }
    int b = (picture[bit_index / 8] >> (7 - bit_index % 8)) & 1;
    ++bit_index;
    return b;
  };
  int position = 0;
  auto put = [&](std::uint8_t byte) {
    result.output.push_back(byte);
    window[static_cast<std::size_t>(position)] = byte;
    position = (position + 1) % kWindow;
  };
  while (true) {
    int n = 1;
    while (n <= 628) n = bit() != 0 ? model.Right(n) : model.Left(n);
    int symbol = n - 629;
    model.Update(symbol);
    if (ended || symbol == 256) break;
    if (symbol < 256) { put(static_cast<std::uint8_t>(symbol)); continue; }
    int m = symbol - 257, c = m / 62, length = m % 62 + 3;
    int extra = 0;
    for (int b = 0; b < kExtraBits[static_cast<std::size_t>(c)]; ++b) extra |= bit() << b;
    if (ended) break;
    // At gap 21839 and length 64 the distance is the whole window and source equals position; the
    // byte is read before put overwrites it.
    int source = ((position - (ClassBase(c) + extra + length)) % kWindow + kWindow) % kWindow;
    for (int i = 0; i < length; ++i) {
      put(window[static_cast<std::size_t>(source)]);
      source = (source + 1) % kWindow;
    }
  }
  result.ended_early = ended;
  return result;
}

}  // namespace reference
