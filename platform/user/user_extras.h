// What the window system offers beyond the platform's own calls: seams for the entry point, the
// dialog manager and tests. The module's code never calls these.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/types.h"

// Hit-test codes (WM_NCHITTEST answers, the low word of WM_SETCURSOR's long parameter).
inline constexpr INT HTERROR = -2;
inline constexpr INT HTNOWHERE = 0;
inline constexpr INT HTCLIENT = 1;
inline constexpr INT HTCAPTION = 2;
inline constexpr INT HTSYSMENU = 3;
inline constexpr INT HTBORDER = 18;

// WM_MOUSEACTIVATE answers.
inline constexpr LRESULT MA_ACTIVATE = 1;
inline constexpr LRESULT MA_NOACTIVATE = 3;

// The system command of a click on the system-menu box.
inline constexpr WPARAM SC_MOUSEMENU = 0xF090;

// System cursors for LoadCursor with no instance.
inline constexpr WORD IDC_ARROW_ID = 32512;
inline constexpr WORD IDC_IBEAM_ID = 32513;
inline constexpr WORD IDC_WAIT_ID = 32514;

// The whole window rectangle a window of `style`/`ex_style` needs for the client rectangle in
// `rect` (menus are not supported: `has_menu` must be FALSE).
void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL has_menu, DWORD ex_style);

// The deepest visible window at a screen point, 0 over the bare desktop.
HWND WindowFromPoint(POINT point);

// The creation data given to CreateWindowEx (its last argument), for as long as the window
// lives. Messages carry 32-bit parameters here, too narrow for an address, so WM_NCCREATE and
// WM_CREATE arrive with a long parameter of 0 and the window procedure asks for it here.
void* GetWindowCreateParams(HWND window);

// Called after DispatchMessage has handed `msg` to its window procedure (which has returned).
// The entry point uses it to snapshot the screen after every slide tick. Empty: none.
using DispatchObserver = std::function<void(const MSG& msg)>;
void SetDispatchObserver(DispatchObserver observer);

// GetMessage found nothing and nothing can ever come: no timer runs, no window is invalid and
// the screen says no input will arrive (a headless screen whose script has run out). The
// default handler prints a one-line message on standard error and ends the program with exit
// code 2; the test session installs one that throws. A handler that returns makes GetMessage
// return FALSE as if WM_QUIT had come with exit code 2 (WaitMessage posts that quit).
using StarvationHandler = void (*)();
void SetStarvationHandler(StarvationHandler handler);  // null: the default

// The system menu. DefWindowProc hands SC_KEYMENU (Alt+Space: the long parameter is ' ';
// Alt or F10 pressed and released alone: 0) and SC_MOUSEMENU (a click on the system-menu box)
// to this handler, which the dialog manager registers. Without one, nothing happens.
using SystemMenuHandler = void (*)(HWND window, WPARAM command, LPARAM lparam);
void SetSystemMenuHandler(SystemMenuHandler handler);

// Waits, on the screen's clock, until a message can be retrieved; gives up (false) once the
// clock would pass `limit_ms` or when nothing can ever come. Whenever nothing is there it first
// presents what was drawn. True at once when a message is already there.
bool WaitForMessage(std::optional<std::uint64_t> limit_ms);

// The screen's clock, in milliseconds; 0 with no screen.
std::uint64_t CurrentTimeMs();

// Paints the whole screen in the desktop colour, as the bare desktop behind every window looks,
// so that where no window is, and where a window went away, are one colour.
void PaintDesktop();

// Is the cursor shown (the last SetCursor gave a cursor)?
bool CursorShown();

// Forgets every window (destroyed without messages), class, posted message, timer, hook,
// registered message, focus, activation, capture and the quit state, releases their object
// counts and clears the dispatch observer and starvation handler: a fresh window system, as for
// a new test. The system-menu handler stays registered.
void ResetWindowSystem();
