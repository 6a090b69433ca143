// How far a caller's data may be read: the bytes from an address to the end of the global
// memory block that holds it.
#pragma once

#include <cstddef>
#include <optional>

// The bytes from `address` to the end of its global block; none when no block holds it.
std::optional<std::size_t> BytesToBlockEnd(const void* address);
