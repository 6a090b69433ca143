// The saver's word to whoever started it that it now holds the input: on X11 both grabs, on
// Wayland the confirmed session lock or the exclusive keyboard. kovashow-idle waits for it before
// it lets the system sleep, so that the desktop never shows on resume.
//
// The starter passes a pipe's write end and names it in KOVASHOW_READY_FD; the back end calls
// AnnounceInputHeld once the hold is in place. The first call writes one byte and closes the
// descriptor; later calls, and calls without the variable, do nothing.
#pragma once

void AnnounceInputHeld();
