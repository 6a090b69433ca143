// The module's fixed texts, loaded from its string table into buffers of fixed sizes (the
// terminating zero included; a longer string is cut to fit), and the title buffer.
#pragma once

#include "platform/types.h"

inline constexpr UINT kPasswordFlagKeyId = 1000;        // "PWProtected"
inline constexpr UINT kControlIniNameId = 1001;         // "control.ini"
inline constexpr UINT kPasswordSectionId = 1002;        // "ScreenSaver"
inline constexpr UINT kPasswordKeyId = 1003;            // "Password"
inline constexpr UINT kPasswordMismatchTextId = 1004;
inline constexpr UINT kChangePasswordCaptionId = 1005;  // "Change Password"
inline constexpr UINT kWrongOldPasswordTextId = 1006;
inline constexpr UINT kSaverAppNameId = 1007;           // loaded by the main routine
inline constexpr UINT kHelpMemoryTextId = 1008;
inline constexpr UINT kHelpFileNameId = 1009;           // "control.hlp"

extern char PasswordFlagKey[22];
extern char ControlIniName[13];
extern char PasswordSection[22];
extern char PasswordKey[16];
extern char PasswordMismatchText[255];
extern char ChangePasswordCaption[30];
extern char WrongOldPasswordText[255];
extern char HelpMemoryText[255];
extern char HelpFileName[13];

// "Demo" from the start and never changed: the caption of the password prompt, the
// incorrect-password box and the help message boxes.
extern char SaverTitle[40];

// Loads strings 1000 to 1006, 1008 and 1009 of SaverInstance into their buffers. A string
// that cannot be loaded leaves its buffer empty; loading again gives the same texts.
void LoadSaverStrings();
