/*
 * Defines the shared values, zero or empty until start-up fills them.
 */
#include "common/shared_values.h"

HINSTANCE SaverInstance = 0;
char SaverAppName[kSaverAppNameSize] = {};
UINT SaverHelpMessage = 0;
HWND SaverWindow = 0;
char SharedTextBuffer[kSharedTextBufferSize] = {};
