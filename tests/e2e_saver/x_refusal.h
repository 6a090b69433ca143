// A request the X server refuses, apart from the probe's code (Xlib's names clash with the
// platform's).
#pragma once

// Maps a window no client has, on a connection of its own, and waits for the server's BadWindow
// to come back. False when there is no display.
bool MakeRefusedXRequest();
