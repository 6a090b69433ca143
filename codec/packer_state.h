// The packer's module-level tuning flags (FORMAT.md, "How the packer chooses"), left as the last
// pack set them so that tests can see which way a pack went.
#pragma once

#include "platform/types.h"

extern WORD BinaryFlag;  // 1 when one of input bytes 4 to 67 is above 127
extern WORD TextFlag;    // 1 while the input is treated as text with repeated lines
extern WORD MatchGap;    // the gap of the last candidate FindLongestMatch accepted
