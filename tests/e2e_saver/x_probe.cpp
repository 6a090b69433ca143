// Asks the X server what a person at it would notice, for the end-to-end tests:
//   x_probe cursor   prints "cursor hidden" when the pointer's image has no visible pixel,
//                    else "cursor visible"
//   x_probe grabs    prints "keyboard held" or "keyboard free", then "pointer held" or
//                    "pointer free": whether another program holds them, found by trying to
//                    grab them (and letting go at once)
// Exits 2 when the display cannot be opened.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || (std::strcmp(argv[1], "cursor") != 0 && std::strcmp(argv[1], "grabs") != 0)) {
    std::fprintf(stderr, "usage: x_probe cursor|grabs\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_probe: cannot open the display\n");
    return 2;
  }
  const int result = std::strcmp(argv[1], "cursor") == 0 ? ReportCursor(display)
                                                         : ReportGrabs(display);
  XCloseDisplay(display);
  return result;
}
