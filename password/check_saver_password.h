// The closing check's question: may the saver close now?
#pragma once

#include "platform/types.h"

// TRUE when the saver may close. With protection on, runs the password prompt owned by `owner`.
BOOL CheckSaverPassword(HWND owner);
