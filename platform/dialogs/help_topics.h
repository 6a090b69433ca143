// The platform's own help files, as topics of text: what WinHelp shows. The help program and
// its files of the original platform do not exist here; the one file the module asks for,
// "control.hlp", is served from this table.
#pragma once

#include "platform/types.h"

struct HelpTopic {
  LPCSTR file;     // compared without regard to case and without a directory
  DWORD context;
  LPCSTR title;
  LPCSTR text;     // line feeds break lines; lines break between words to fit
};

// The topic, or null when the file or the context is not known.
const HelpTopic* FindHelpTopic(LPCSTR file, DWORD context);
