// Asks an X window to close as a window manager's close button does: a WM_DELETE_WINDOW
// message of the WM_PROTOCOLS kind, sent to the window itself. There is no window manager on
// the tests' own X server to do it.
//   close_window ID   ID in decimal or 0x-hexadecimal, as xdotool and xwininfo print it
// Exits 2 when the display cannot be opened or ID is not a number.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  char* end = nullptr;
  const unsigned long window = argc == 2 ? std::strtoul(argv[1], &end, 0) : 0;
  if (window == 0 || end == nullptr || *end != '\0') {
    std::fprintf(stderr, "usage: close_window WINDOW_ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "close_window: cannot open the display\n");
    return 2;
  }
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &message);
  XCloseDisplay(display);  // flushes the request
  return 0;
}
