// Asks the X server what a person at it would notice, for the end-to-end tests:
//   x_probe cursor   prints "cursor hidden" when the pointer's image has no visible pixel,
//                    else "cursor visible"
//   x_probe grabs    prints "keyboard held" or "keyboard free", then "pointer held" or
//                    "pointer free": whether another program holds them, found by trying to
//                    grab them (and letting go at once)
//   x_probe window WIDTHxHEIGHT+X+Y
//                    maps a plain window there, as a screen-saver host's preview pane, prints
//                    its id as "0x..." once it shows, and keeps it until killed
//   x_probe push-down ID
//                    lowers the window ID below all others, moves it to (100, 100) and makes
//                    it 200 x 200, as another client may do to any window
//   x_probe hold-keyboard
//                    grabs the keyboard, as an open menu does, prints "held" once it has it,
//                    and keeps it until killed; exits 1 when the grab is refused
// Exits 2 when the display cannot be opened.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int ReportCursor(Display* display) {
  int event_base = 0, error_base = 0;
  if (!XFixesQueryExtension(display, &event_base, &error_base)) {
    std::fprintf(stderr, "x_probe: the display has no XFIXES extension\n");
    return 2;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) {
    std::fprintf(stderr, "x_probe: cannot read the cursor image\n");
    return 2;
  }
  bool visible = false;
  const unsigned long count = static_cast<unsigned long>(image->width) * image->height;
  for (unsigned long i = 0; i < count && !visible; ++i) visible = (image->pixels[i] >> 24) != 0;
  XFree(image);
  std::printf("cursor %s\n", visible ? "visible" : "hidden");
  return 0;
}

int ReportGrabs(Display* display) {
  const Window root = DefaultRootWindow(display);
  const int keyboard =
      XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (keyboard == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
  const int pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync,
                                   GrabModeAsync, None, None, CurrentTime);
  if (pointer == GrabSuccess) XUngrabPointer(display, CurrentTime);
  XSync(display, False);
  std::printf("keyboard %s\npointer %s\n", keyboard == AlreadyGrabbed ? "held" : "free",
              pointer == AlreadyGrabbed ? "held" : "free");
  return 0;
}

int ShowWindow(Display* display, const char* geometry) {
  int x = 0, y = 0;
  unsigned width = 0, height = 0;
  if ((XParseGeometry(geometry, &x, &y, &width, &height) & (WidthValue | HeightValue)) !=
      (WidthValue | HeightValue)) {
    std::fprintf(stderr, "x_probe: %s is not WIDTHxHEIGHT+X+Y\n", geometry);
    return 2;
  }
  const int screen = DefaultScreen(display);
  // Grey, so that what another program draws into it shows.
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, width,
                                            height, 0, 0, 0x808080);
  XSetWindowAttributes attributes;
  attributes.override_redirect = True;  // where it was asked, whatever a window manager thinks
  XChangeWindowAttributes(display, window, CWOverrideRedirect, &attributes);
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  XEvent event;
  do XNextEvent(display, &event);
  while (event.type != Expose);
  std::printf("0x%lx\n", window);
  std::fflush(stdout);
  for (;;) pause();
}

int PushDown(Display* display, const char* id) {
  const Window window = std::strtoul(id, nullptr, 0);
  XLowerWindow(display, window);
  XMoveResizeWindow(display, window, 100, 100, 200, 200);
  XSync(display, False);
  return 0;
}

int HoldKeyboard(Display* display) {
  if (XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync,
                    CurrentTime) != GrabSuccess) {
    std::fprintf(stderr, "x_probe: the keyboard grab was refused\n");
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
  const bool window = argc == 3 && std::strcmp(argv[1], "window") == 0;
  const bool push_down = argc == 3 && std::strcmp(argv[1], "push-down") == 0;
  const bool one_word = argc == 2 && (std::strcmp(argv[1], "cursor") == 0 ||
                                      std::strcmp(argv[1], "grabs") == 0 ||
                                      std::strcmp(argv[1], "hold-keyboard") == 0);
  if (!window && !push_down && !one_word) {
    std::fprintf(stderr,
                 "usage: x_probe cursor|grabs|hold-keyboard|window WIDTHxHEIGHT+X+Y|push-down ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_probe: cannot open the display\n");
    return 2;
  }
  if (window) return ShowWindow(display, argv[2]);
  if (push_down) return PushDown(display, argv[2]);
  if (std::strcmp(argv[1], "hold-keyboard") == 0) return HoldKeyboard(display);
  const int result = std::strcmp(argv[1], "cursor") == 0 ? ReportCursor(display)
                                                         : ReportGrabs(display);
  XCloseDisplay(display);
  return result;
}
