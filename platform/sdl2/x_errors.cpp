/*
 * Replaces Xlib's process-wide protocol error handler with one that does nothing.
 */
#include "platform/sdl2/x_errors.h"

#include <X11/Xlib.h>

namespace {

int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

void IgnoreXProtocolErrors() { XSetErrorHandler(IgnoreError); }
