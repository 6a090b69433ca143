/*
 * Holds the module's text buffers and fills them from its string table. SaverInstance must be set
 * before LoadSaverStrings runs.
 */
#include "common/saver_strings.h"

#include "common/shared_values.h"
#include "platform/kernel.h"

char PasswordFlagKey[22] = {};
char ControlIniName[13] = {};
char PasswordSection[22] = {};
char PasswordKey[16] = {};
char PasswordMismatchText[255] = {};
char ChangePasswordCaption[30] = {};
char WrongOldPasswordText[255] = {};
char HelpMemoryText[255] = {};
char HelpFileName[13] = {};
char SaverTitle[40] = "Demo";

namespace {

// N is deduced from the array, so the size passed is that of the buffer itself.
template <std::size_t N>
void Load(UINT id, char (&buffer)[N]) {
  // Keeps the size within a signed 16-bit value, so the cast to INT cannot change it.
  static_assert(N <= 0x7FFF);
  LoadString(SaverInstance, id, buffer, static_cast<INT>(N));
}

}  // namespace

void LoadSaverStrings() {
  Load(kPasswordFlagKeyId, PasswordFlagKey);
  Load(kControlIniNameId, ControlIniName);
  Load(kPasswordSectionId, PasswordSection);
  Load(kPasswordKeyId, PasswordKey);
  Load(kPasswordMismatchTextId, PasswordMismatchText);
  Load(kChangePasswordCaptionId, ChangePasswordCaption);
  Load(kWrongOldPasswordTextId, WrongOldPasswordText);
  Load(kHelpFileNameId, HelpFileName);
  Load(kHelpMemoryTextId, HelpMemoryText);
}
