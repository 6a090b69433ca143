// How the program meets X protocol errors. Apart from the X11 headers, whose names would clash
// with the platform's own.
#pragma once

// Keeps X protocol errors from ending the program, as Xlib's default handler does. A window can
// go away between a request that names it and the server reading it (another client's, or one of
// SDL's own while it tears down): such an error must never end a saver that holds the screen.
// A lost connection still ends the program. Call once the video subsystem has started.
void IgnoreXProtocolErrors();
