// The window procedure of the full-screen saver window: reads the strings, settings and
// catalogue on creation, starts the slide timer and shows the first picture at once, shows the
// next picture at every WM_TIMER, keeps the background black, and frees the last picture and
// the timer on destruction. All else goes to SaverDefaultProc.
#pragma once

#include "platform/types.h"

// The slide timer's identifier.
inline constexpr UINT kSlideTimerId = 200;

// What SetTimer answered when the window was created: kSlideTimerId while the timer runs, 0
// when it could not be started (then only the first picture is shown).
extern UINT SlideTimer;

// The interval of the slide timer: Speed seconds in milliseconds. The timer takes 32 bits here,
// so every Speed the settings can hold (up to 65535, about 18 hours) means exactly what it
// says, beyond the 65 seconds that a 16-bit count of milliseconds would hold.
DWORD SlideIntervalMs(WORD speed_seconds);

// The exported window procedure. WM_ERASEBKGND fills the client area black and answers 0
// without going further; WM_CREATE, WM_DESTROY, WM_TIMER and every other message go on to SaverDefaultProc
// after their own handling, and its answer is returned.
LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
