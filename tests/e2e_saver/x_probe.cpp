// Asks the X server what a person at it would notice, for the end-to-end tests:
//   x_probe cursor   prints "cursor hidden" when the pointer's image has no visible pixel,
//                    else "cursor visible"
//   x_probe grabs    prints "keyboard held" or "keyboard free", then "pointer held" or
//                    "pointer free": whether another program holds them, found by trying to
//                    grab them (and letting go at once)
//   x_probe window WIDTHxHEIGHT+X+Y
//                    maps a plain window there, as a screen-saver host's preview pane, prints
//                    its id as "0x..." once it shows, and keeps it until killed
// Exits 2 when the display cannot be opened.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <unistd.h>

#include <cstdio>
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

}  // namespace

int main(int argc, char** argv) {
  const bool window = argc == 3 && std::strcmp(argv[1], "window") == 0;
  if (!window &&
      (argc != 2 || (std::strcmp(argv[1], "cursor") != 0 && std::strcmp(argv[1], "grabs") != 0))) {
    std::fprintf(stderr, "usage: x_probe cursor|grabs|window WIDTHxHEIGHT+X+Y\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_probe: cannot open the display\n");
    return 2;
  }
  if (window) return ShowWindow(display, argv[2]);
  const int result = std::strcmp(argv[1], "cursor") == 0 ? ReportCursor(display)
                                                         : ReportGrabs(display);
  XCloseDisplay(display);
  return result;
}
