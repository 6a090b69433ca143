// Where the codec takes its working blocks (the unpacker's window, the packer's window and chain
// tables). By default the C library's allocation; tests install their own allocator to make
// "no memory" happen at a chosen block.
#pragma once

#include <cstddef>

// Takes a block of the given size; returns null when there is none. Blocks taken from a custom
// allocator are still released with std::free, so a custom allocator must hand out std::malloc
// blocks (or fail).
using CodecAllocator = void* (*)(std::size_t size_bytes);

// Installs the allocator for later packs and unpacks; null restores std::malloc.
void SetCodecAllocator(CodecAllocator allocator);

// A block of size_bytes from the current allocator, or null.
void* CodecAllocate(std::size_t size_bytes);

// Gives a block back; null is allowed.
void CodecRelease(void* block);
