// The numbers of the dialogs' controls: the templates (dialogs.cpp) give them, the dialog
// procedures and their tests find the controls by them. One namespace per dialog, since the
// same number names different controls in different dialogs.
#pragma once

#include "platform/types.h"

// Change password (dialog 2000).
namespace change_password_ids {
inline constexpr INT kOldLabel = 100;
inline constexpr INT kNewLabel = 101;
inline constexpr INT kRetypeLabel = 102;
inline constexpr INT kOldField = 104;
inline constexpr INT kNewField = 105;
inline constexpr INT kRetypeField = 106;
inline constexpr INT kHelpButton = 109;
}  // namespace change_password_ids

// The password prompt (dialog 2001).
namespace password_prompt_ids {
inline constexpr INT kPasswordLabel = 103;
inline constexpr INT kPasswordField = 107;
inline constexpr INT kIcon = 108;
}  // namespace password_prompt_ids

// The incorrect-password box (dialog 2002).
namespace invalid_password_ids {
inline constexpr INT kIcon = 108;
}  // namespace invalid_password_ids

// The set-up dialog (dialog 2003).
namespace configure_ids {
inline constexpr INT kSecondsField = 101;
inline constexpr INT kStretchBox = 102;
inline constexpr INT kTitlesBox = 103;
inline constexpr INT kMinutesField = 104;
inline constexpr INT kMinutesLabel = 105;
inline constexpr INT kPasswordSwitch = 108;
inline constexpr INT kSetPasswordButton = 109;
}  // namespace configure_ids
