// C streams over memory for the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// A stream reading the given bytes (an empty stream for size 0); close with std::fclose.
std::FILE* OpenReading(const std::uint8_t* data, std::size_t size);

// Runs operation(input, output) with output collected in memory; returns the bytes written.
std::vector<std::uint8_t> CollectOutput(std::FILE* input, void (*operation)(std::FILE*, std::FILE*));
