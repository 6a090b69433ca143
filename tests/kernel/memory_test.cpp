// Global memory: 16-bit handles, the handle back from any address inside a block, sizes, and
// injected failures.
#include <set>

#include "platform/diagnostics.h"
#include "platform/kernel.h"
#include <gtest/gtest.h>

namespace {

// Allocates blocks, maps addresses inside them back to their handles, and makes allocations fail
// on demand. The fixture clears injected failures after each test, so one that stops early cannot
// leave a failure armed for the next. Live blocks are compared with a count read at the start, so
// blocks held elsewhere do not disturb the result.
class kernel_memory : public ::testing::Test {
 protected:
  void TearDown() override { ClearFaults(); }
};

TEST_F(kernel_memory, BlocksAreFoundFromAnyAddressInside) {
  const int live = LiveObjects(ObjectKind::GlobalBlock);
  const HGLOBAL a = GlobalAlloc(GMEM_MOVEABLE, 70000);  // larger than 64 KiB
  const HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, 16);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(LiveObjects(ObjectKind::GlobalBlock), live + 2);
  EXPECT_EQ(GlobalSize(a), 70000u);

  auto* start = static_cast<BYTE*>(GlobalLock(a));
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start[69999], 0) << "blocks start zero-filled";
  EXPECT_EQ(GlobalLock(a), start) << "a block never moves";
  EXPECT_EQ(GlobalHandle(start), a);
  // The block spans more than 65536 bytes, so the lookup is tried at its start, in the middle and
  // at its last byte, 69999.
  EXPECT_EQ(GlobalHandle(start + 32768), a);
  EXPECT_EQ(GlobalHandle(start + 69999), a);
  EXPECT_NE(GlobalHandle(start + 70000), a) << "one past the end is not inside";
  int outside = 0;
  EXPECT_EQ(GlobalHandle(&outside), 0);

  EXPECT_TRUE(GlobalUnlock(a)) << "still locked once";
  // Two locks were taken above: the first unlock leaves a count of one, this one brings it to
  // zero. False here means "no longer locked", not an error.
  EXPECT_FALSE(GlobalUnlock(a));
  EXPECT_EQ(GlobalFree(a), 0);
  EXPECT_EQ(GlobalFree(b), 0);
  EXPECT_EQ(LiveObjects(ObjectKind::GlobalBlock), live);
  EXPECT_EQ(GlobalFree(a), a) << "freeing twice fails";
  EXPECT_EQ(GlobalLock(a), nullptr);
  EXPECT_EQ(GlobalSize(a), 0u);
}

TEST_F(kernel_memory, RefusedRequests) {
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0), 0);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0xFFFFFFFFu), 0) << "a damaged size field";
  // Lets one allocation through and then fails one, so the three calls below give a handle, 0 and
  // a handle.
  InjectFault(Fault::GlobalAlloc, 1, 1);
  const HGLOBAL first = GlobalAlloc(GHND, 8);
  EXPECT_NE(first, 0);
  EXPECT_EQ(GlobalAlloc(GHND, 8), 0) << "the injected failure";
  const HGLOBAL third = GlobalAlloc(GHND, 8);
  EXPECT_NE(third, 0);
  GlobalFree(first);
  GlobalFree(third);
}

TEST_F(kernel_memory, HandlesStayDistinctWhileBlocksLive) {
  std::set<HGLOBAL> handles;
  for (int i = 0; i < 1000; ++i) {
    const HGLOBAL h = GlobalAlloc(GMEM_FIXED, 4);
    ASSERT_NE(h, 0);
    // Nothing is freed until the loop ends, so a failed insert means a handle was given out while
    // its block was still live.
    EXPECT_TRUE(handles.insert(h).second);
  }
  for (const HGLOBAL h : handles) EXPECT_EQ(GlobalFree(h), 0);
}

}  // namespace
