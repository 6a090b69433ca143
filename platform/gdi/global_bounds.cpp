/*
 * Measures from an address to the end of its global block: 24 bytes into a block of 100 gives 76.
 */
#include "platform/gdi/global_bounds.h"

#include "platform/kernel.h"

std::optional<std::size_t> BytesToBlockEnd(const void* address) {
  const HGLOBAL block = GlobalHandle(address);
  if (block == 0) return std::nullopt;
  const auto* start = static_cast<const unsigned char*>(GlobalLock(block));
  GlobalUnlock(block);
  const auto* at = static_cast<const unsigned char*>(address);
  const std::size_t size = GlobalSize(block);
  // An address right at the end counts as outside, so a result is at least 1.
  if (start == nullptr || at < start || at >= start + size) return std::nullopt;
  return static_cast<std::size_t>(start + size - at);
}
