// The default handling of the full-screen saver window, below SCREENSAVERPROC: what counts as
// the user's input, the password check before the saver closes, the hidden cursor, and the
// system commands the saver refuses. What it does not handle goes to DefWindowProc.
#pragma once

#include "platform/types.h"

// Set once a reference cursor position has been taken into TrackedCursorPos.
extern WORD CursorTracked;
// The screen position that mouse movement is measured from.
extern POINT TrackedCursorPos;
// Set while a password check runs, and for good once the close is decided: no second check
// starts meanwhile.
extern WORD ClosePending;

// How far (x distance plus y distance, in pixels) the cursor may move from the reference
// position before the movement counts as input.
inline constexpr INT kMovementThreshold = 3;

// Handles a message of the saver window that SCREENSAVERPROC passed on:
//  - WM_KEYDOWN, WM_SYSKEYDOWN, and the left, right and middle button-down messages (after
//    nudging the cursor by a pixel) run the closing check;
//  - WM_MOUSEMOVE, and WM_ACTIVATE / WM_ACTIVATEAPP that take the activation away, run the
//    movement test: the first one records the reference position, a later one more than
//    kMovementThreshold away runs the closing check;
//  - WM_NCACTIVATE with word parameter 0 answers 0 (the window stays active) unless a close is
//    pending;
//  - WM_SYSCOMMAND SC_SCREENSAVE and SC_CLOSE answer 0 and do nothing;
//  - WM_SETCURSOR hides the cursor; WM_DESTROY posts the quit message with code 0.
// The closing check asks CheckSaverPassword(SaverWindow); on true it posts WM_CLOSE to the
// window, on false it gives the window the focus back and watches again. Everything that is not
// refused ends in DefWindowProc, whose answer is returned.
LRESULT SaverDefaultProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
