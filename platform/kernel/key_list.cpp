/*
 * Counts the leading names that fit, charging each its length plus a NUL.
 */
#include "platform/kernel/key_list.h"

std::size_t KeyNamesThatFit(const std::vector<std::string>& names, std::size_t buffer_size) {
  if (buffer_size == 0) return 0;
  std::size_t used = 0;
  std::size_t listed = 0;
  for (const std::string& name : names) {
    // With 10 bytes, "ab", "cde" and "f" use 3 + 4 + 2 = 9 and just fit.
    if (used + name.size() + 1 > buffer_size - 1) break;  // the final NUL must fit too
    used += name.size() + 1;
    ++listed;
  }
  return listed;
}
