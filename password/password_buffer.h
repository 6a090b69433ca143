// A buffer for a typed password that is wiped when it goes out of scope, on every way out, by a
// clearing the optimiser may not remove: the clear text never outlives the check that needed it.
#pragma once

#include <string.h>  // explicit_bzero

// Every password text is at most 20 characters and its terminating zero.
inline constexpr int kPasswordBufferSize = 21;

struct PasswordBuffer {
  char text[kPasswordBufferSize] = {};

  PasswordBuffer() = default;
  PasswordBuffer(const PasswordBuffer&) = delete;
  PasswordBuffer& operator=(const PasswordBuffer&) = delete;
  ~PasswordBuffer() { explicit_bzero(text, sizeof text); }
};
