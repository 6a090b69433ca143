// How the list of a section's key names fills a caller's buffer (GetPrivateProfileString with
// no key): each name with its NUL, a second NUL after the last, and only whole names, stopping
// at the first that does not fit.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// How many of `names`, from the first, a buffer of `buffer_size` bytes lists.
std::size_t KeyNamesThatFit(const std::vector<std::string>& names, std::size_t buffer_size);
