// How the program meets X protocol errors. Apart from the X11 headers, whose names would clash
// with the platform's own.
#pragma once

// Keeps X protocol errors from ending the program, as Xlib's default handler does. A window can
// go away between a request that names it and the server reading it (another client's, or one of
// SDL's own while it tears down): such an error must never end a saver that holds the screen.
// A lost connection still ends the program. Call before the video subsystem starts (SDL keeps
// the handler it finds and puts it back at its end) and once it has started (SDL's own handler
// hands every error to the one it found).
void IgnoreXProtocolErrors();
