// MessageBeep: the platform has no sound here; the refusal it marks (Enter on a disabled
// default button, say) is silent.
#include "platform/user.h"

void MessageBeep(UINT) {}
