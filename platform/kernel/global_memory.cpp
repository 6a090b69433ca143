// Global memory blocks behind 16-bit handles. A block never moves, so "movable" and "fixed"
// blocks behave alike: locking gives the same address for the block's whole life. Blocks are
// always zero-filled. A request of 0 bytes, or of more than MaxGlobalBlockBytes, fails, as
// does every allocation a test has made fail with Fault::GlobalAlloc.
#include <cstdlib>
#include <functional>
#include <map>

#include "platform/diagnostics.h"
#include "platform/kernel.h"

namespace {

struct Block {
  BYTE* data;
  DWORD size;
  int locks;
};

std::map<HGLOBAL, Block>& Blocks() {
  static std::map<HGLOBAL, Block> blocks;
  return blocks;
}

// Start address of every block, for GlobalHandle.
std::map<const BYTE*, HGLOBAL, std::less<>>& Starts() {
  static std::map<const BYTE*, HGLOBAL, std::less<>> starts;
  return starts;
}

HGLOBAL next_handle = 0;

HGLOBAL FreeHandle() {
  for (int tries = 0; tries < 0xFFFF; ++tries) {
    next_handle = static_cast<HGLOBAL>(next_handle == 0xFFFF ? 1 : next_handle + 1);
    if (!Blocks().contains(next_handle)) return next_handle;
  }
  return 0;
}

Block* Find(HGLOBAL handle) {
  const auto it = Blocks().find(handle);
  return it == Blocks().end() ? nullptr : &it->second;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, DWORD bytes) {
  if (ConsumeFault(Fault::GlobalAlloc)) return 0;
  if (bytes == 0 || bytes > MaxGlobalBlockBytes) return 0;
  const HGLOBAL handle = FreeHandle();
  if (handle == 0) return 0;
  auto* data = static_cast<BYTE*>(std::calloc(bytes, 1));
  if (data == nullptr) return 0;
  Blocks().emplace(handle, Block{data, bytes, 0});
  Starts().emplace(data, handle);
  CountObjectCreated(ObjectKind::GlobalBlock);
  return handle;
}

void* GlobalLock(HGLOBAL handle) {
  Block* block = Find(handle);
  if (block == nullptr) return nullptr;
  ++block->locks;
  return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  Block* block = Find(handle);
  if (block == nullptr || block->locks == 0) return FALSE;
  --block->locks;
  return block->locks > 0 ? TRUE : FALSE;  // TRUE while the block stays locked
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  Block* block = Find(handle);
  if (block == nullptr) return handle;
  Starts().erase(block->data);
  std::free(block->data);
  Blocks().erase(handle);
  CountObjectReleased(ObjectKind::GlobalBlock);
  return 0;
}

HGLOBAL GlobalHandle(const void* address) {
  const auto* byte = static_cast<const BYTE*>(address);
  auto it = Starts().upper_bound(byte);
  if (it == Starts().begin()) return 0;
  --it;
  const Block* block = Find(it->second);
  const bool inside = std::less_equal<>()(it->first, byte) &&
                      std::less<>()(byte, it->first + block->size);
  return inside ? it->second : 0;
}

DWORD GlobalSize(HGLOBAL handle) {
  const Block* block = Find(handle);
  return block == nullptr ? 0 : block->size;
}
