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
//   x_probe type-until-shown COUNT
//                    types letters at whatever has the focus, each once the server has taken
//                    the one before, until a window made after it began is mapped; then types
//                    COUNT more, prints "before N" (the keys the server had taken before that
//                    map was seen; every key after them came after the map) and stops; exits 1
//                    when nothing was mapped in kTypedAtMost keys
// Exits 2 when the display cannot be opened.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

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

constexpr long kTypedAtMost = 200000;

// Whether a window made since the watch on the root began has been mapped, by the events that
// have come so far.
bool NewWindowMapped(Display* display, std::set<Window>& made) {
  XEvent event;
  while (XCheckMaskEvent(display, SubstructureNotifyMask, &event)) {
    if (event.type == CreateNotify) made.insert(event.xcreatewindow.window);
    if (event.type == MapNotify && made.count(event.xmap.window) != 0) return true;
  }
  return false;
}

int TypeUntilShown(Display* display, const char* count_after) {
  const long after = std::strtol(count_after, nullptr, 10);
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (after < 0 || !XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
    std::fprintf(stderr, "x_probe: no XTEST extension, or COUNT is not a count\n");
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  std::set<Window> made;
  long typed = 0;    // keys the server has taken
  long before = -1;  // of them, those it took before the first new window was seen mapped
  while (before < 0 || typed - before < after) {
    if (before < 0 && typed == kTypedAtMost) {
      std::fprintf(stderr, "x_probe: no window was mapped while %ld keys were typed\n", typed);
      return 1;
    }
    const KeyCode key = XKeysymToKeycode(display, XK_a + static_cast<KeySym>(typed % 26));
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XSync(display, False);
    ++typed;
    // XSync has read every event the server sent before it took this key.
    if (before < 0 && NewWindowMapped(display, made)) before = typed;
  }
  std::printf("before %ld\n", before);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool window = argc == 3 && std::strcmp(argv[1], "window") == 0;
  const bool push_down = argc == 3 && std::strcmp(argv[1], "push-down") == 0;
  const bool type_until_shown = argc == 3 && std::strcmp(argv[1], "type-until-shown") == 0;
  const bool one_word = argc == 2 && (std::strcmp(argv[1], "cursor") == 0 ||
                                      std::strcmp(argv[1], "grabs") == 0 ||
                                      std::strcmp(argv[1], "hold-keyboard") == 0);
  if (!window && !push_down && !type_until_shown && !one_word) {
    std::fprintf(stderr,
                 "usage: x_probe cursor|grabs|hold-keyboard|window WIDTHxHEIGHT+X+Y|push-down ID"
                 "|type-until-shown COUNT\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_probe: cannot open the display\n");
    return 2;
  }
  if (window) return ShowWindow(display, argv[2]);
  if (push_down) return PushDown(display, argv[2]);
  if (type_until_shown) return TypeUntilShown(display, argv[2]);
  if (std::strcmp(argv[1], "hold-keyboard") == 0) return HoldKeyboard(display);
  const int result = std::strcmp(argv[1], "cursor") == 0 ? ReportCursor(display)
                                                         : ReportGrabs(display);
  XCloseDisplay(display);
  return result;
}
