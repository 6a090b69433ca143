// The numbers of the module's dialog templates: the templates (dialogs.cpp) carry them, the code
// that runs a dialog asks for it by them.
#pragma once

#include "platform/types.h"

inline constexpr WORD kChangePasswordDialogId = 2000;
inline constexpr WORD kPasswordPromptDialogId = 2001;
inline constexpr WORD kInvalidPasswordDialogId = 2002;
inline constexpr WORD kConfigureDialogId = 2003;
