// Which way the module runs, read from its command line. The main routine picks its mode here,
// and the program entry asks ModuleRunsFullScreen (defined with it) before it opens the screen,
// so that both read the same line the same way.
#pragma once

#include "platform/types.h"

enum class SaverMode {
  Saver,         // the full-screen slide show
  SetUpOwned,    // the configuration dialog, owned by the window active at the start
  SetUpUnowned,  // the configuration dialog without an owner
};

// "/s", "-s" or "s" run the saver; "/c", "-c" or "c" set it up with an owner; anything else,
// a null line too, sets it up without one. The whole line is compared, letter case aside
// (lstrcmpi): no prefix matching, no further arguments.
SaverMode SaverModeOf(LPCSTR command_line);
