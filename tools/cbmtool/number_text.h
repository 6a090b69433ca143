// Numbers as cbmtool's options and files spell them.
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

// The most jobs -j takes, for import and for the pack and unpack batches.
inline constexpr long kMostJobs = 1024;

// Whether `text` is a number of type Number and nothing else (no blanks, no '+'), then in
// `number`.
template <typename Number>
bool ParseNumber(std::string_view text, Number& number) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, number);
  return error == std::errc() && at == end;
}
