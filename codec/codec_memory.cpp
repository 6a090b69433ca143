/*
 * Routes block requests through one replaceable function pointer, with std::malloc when it is
 * null; release is std::free either way.
 */
#include "codec/codec_memory.h"

#include <cstdlib>

namespace {
CodecAllocator current_allocator = nullptr;
}  // namespace

void SetCodecAllocator(CodecAllocator allocator) { current_allocator = allocator; }

void* CodecAllocate(std::size_t size_bytes) {
  return current_allocator != nullptr ? current_allocator(size_bytes) : std::malloc(size_bytes);
}

void CodecRelease(void* block) { std::free(block); }
