#include "platform/sdl2/x_input_hold.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>

#include "platform/sdl2/x_window.h"

namespace {

Display* DisplayOf(void* display) { return static_cast<Display*>(display); }

// Owner events on, so that what happens over the saver's own windows reaches them as usual;
// everything else is reported on the root, where nobody else sees it.
int GrabKeyboard(Display* display, Window root) {
  return XGrabKeyboard(display, root, True, GrabModeAsync, GrabModeAsync, CurrentTime);
}
int GrabPointer(Display* display, Window root) {
  return XGrabPointer(display, root, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                      GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
}

const char* Refused(bool keyboard_held, bool pointer_held) {
  if (!keyboard_held && !pointer_held) return "the keyboard and the pointer";
  return keyboard_held ? "the pointer" : "the keyboard";
}

// The frame's events less those of the focus, of the pointer entering or leaving and of the
// keyboard's state: SDL answers a change of focus and a crossing by letting go of every grab
// on its connection (ours among them), and a keymap notice by making up presses of the
// modifiers held at that moment, which were pressed before the saver started.
void StopFocusEvents(Display* display, Window frame) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, frame, &attributes) == 0) return;
  XSelectInput(display, frame,
               attributes.your_event_mask &
                   ~(FocusChangeMask | EnterWindowMask | LeaveWindowMask | KeymapStateMask));
}

// Adds `mask` to what this client selects on `window`, without dropping what SDL selected.
void AddEvents(Display* display, Window window, long mask) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return;
  XSelectInput(display, window, attributes.your_event_mask | mask);
}

Cursor BlankCursor(Display* display, Window root) {
  const char nothing = 0;
  const Pixmap pixmap = XCreateBitmapFromData(display, root, &nothing, 1, 1);
  XColor black{};
  const Cursor cursor = XCreatePixmapCursor(display, pixmap, pixmap, &black, &black, 0, 0);
  XFreePixmap(display, pixmap);
  return cursor;
}

bool IsViewableWindow(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

bool HasGeometry(Display* display, Window window, int x, int y, int width, int height) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return true;
  return attributes.x == x && attributes.y == y && attributes.width == width &&
         attributes.height == height;
}

// Whether the root's two top-most children are `below` and, over it, `top`.
bool OnTop(Display* display, Window root, Window below, Window top) {
  Window root_return = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, root, &root_return, &parent, &children, &count) == 0) return false;
  const bool on_top = count >= 2 && children[count - 1] == top && children[count - 2] == below;
  if (children != nullptr) XFree(children);
  return on_top;
}

}  // namespace

std::unique_ptr<XInputHold> XInputHold::Take(SDL_Window* frame, const SDL_Rect& bounds,
                                             std::string& error) {
  Display* display = nullptr;
  const Window frame_window = XWindowOf(frame, &display);
  const Window root = DefaultRootWindow(display);
  StopFocusEvents(display, frame_window);

  // Both grabs before anything shows; a grab another client holds is tried again a while.
  bool keyboard_held = false, pointer_held = false;
  const Uint64 give_up = SDL_GetTicks64() + kGrabTimeoutMs;
  for (;;) {
    keyboard_held = GrabKeyboard(display, root) == GrabSuccess;
    pointer_held = GrabPointer(display, root) == GrabSuccess;
    if ((keyboard_held && pointer_held) || SDL_GetTicks64() >= give_up) break;
    SDL_Delay(kGrabRetryMs);
  }
  if (!keyboard_held || !pointer_held) {
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
    error = std::string("another program holds ") + Refused(keyboard_held, pointer_held) +
            " (tried for " + std::to_string(kGrabTimeoutMs / 1000) + " s)";
    return nullptr;
  }

  std::unique_ptr<XInputHold> hold(new XInputHold());
  hold->display_ = display;
  hold->root_ = root;
  hold->frame_ = frame_window;
  hold->bounds_ = bounds;

  // Changes on the root, its size among them, reach SDL's queue as SDL_SYSWMEVENTs.
  AddEvents(display, hold->root_, SubstructureNotifyMask | StructureNotifyMask);
  int error_base = 0;
  if (XRRQueryExtension(display, &hold->randr_event_base_, &error_base)) {
    XRRSelectInput(display, hold->root_,
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  } else {
    hold->randr_event_base_ = -1;
  }

  hold->blank_cursor_ = BlankCursor(display, hold->root_);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
  attributes.cursor = hold->blank_cursor_;
  hold->backdrop_ = XCreateWindow(display, hold->root_, 0, 0, 1, 1, 0, CopyFromParent,
                                  InputOutput, CopyFromParent,
                                  CWOverrideRedirect | CWBackPixel | CWCursor, &attributes);
  hold->fit_backdrop();
  XFlush(display);
  return hold;
}

XInputHold::~XInputHold() {
  Display* display = DisplayOf(display_);
  XDestroyWindow(display, backdrop_);
  XFreeCursor(display, blank_cursor_);
  XFlush(display);
}

void XInputHold::show_backdrop() {
  XMapRaised(DisplayOf(display_), backdrop_);
  XFlush(DisplayOf(display_));
}

void XInputHold::fit_backdrop() {
  Display* display = DisplayOf(display_);
  XWindowAttributes root;
  if (XGetWindowAttributes(display, root_, &root) == 0) return;
  if (!HasGeometry(display, backdrop_, 0, 0, root.width, root.height)) {
    XMoveResizeWindow(display, backdrop_, 0, 0, static_cast<unsigned>(root.width),
                      static_cast<unsigned>(root.height));
  }
}

void XInputHold::keep_on_top() {
  Display* display = DisplayOf(display_);
  fit_backdrop();
  if (!HasGeometry(display, frame_, bounds_.x, bounds_.y, bounds_.w, bounds_.h)) {
    XMoveResizeWindow(display, frame_, bounds_.x, bounds_.y, static_cast<unsigned>(bounds_.w),
                      static_cast<unsigned>(bounds_.h));
  }
  const bool backdrop_shows = IsViewableWindow(display, backdrop_);
  const bool frame_shows = IsViewableWindow(display, frame_);
  if (!backdrop_shows) XMapRaised(display, backdrop_);
  if (!frame_shows) XMapRaised(display, frame_);
  if (!OnTop(display, root_, backdrop_, frame_)) {
    XRaiseWindow(display, backdrop_);
    XRaiseWindow(display, frame_);
  }
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  // Not while the frame is being mapped again: the focus cannot go to an unviewable window.
  if (focus != frame_ && frame_shows) {
    XSetInputFocus(display, frame_, RevertToParent, CurrentTime);
  }
  XFlush(display);
}

void XInputHold::shown() {
  keep_on_top();
  Display* display = DisplayOf(display_);
  XEvent motion{};
  motion.xmotion.type = MotionNotify;
  motion.xmotion.display = display;
  motion.xmotion.root = root_;
  motion.xmotion.same_screen = True;
  Window child = 0;
  int x = 0, y = 0;
  unsigned mask = 0;
  if (XQueryPointer(display, root_, &motion.xmotion.root, &child, &motion.xmotion.x_root,
                    &motion.xmotion.y_root, &x, &y, &mask) != 0) {
    motion.xmotion.state = mask;
    hand_to_frame(&motion);
  }
}

void XInputHold::hand_to_frame(void* event) {
  XEvent& forwarded = *static_cast<XEvent*>(event);
  // Key, button and motion events share the layout of these fields.
  XKeyEvent& fields = forwarded.xkey;
  fields.window = frame_;
  fields.subwindow = None;
  fields.x = std::clamp(fields.x_root - bounds_.x, 0, bounds_.w - 1);
  fields.y = std::clamp(fields.y_root - bounds_.y, 0, bounds_.h - 1);
  XPutBackEvent(DisplayOf(display_), &forwarded);
}

void XInputHold::handle(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11) return;
  XEvent event = message.msg.x11.event;
  if (randr_event_base_ >= 0 && event.type == randr_event_base_ + RRScreenChangeNotify) {
    XRRUpdateConfiguration(&event);
    keep_on_top();
    return;
  }
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      // Reported on the root: the focus was elsewhere. The key is the frame's all the same.
      if (event.xkey.window != frame_) {
        hand_to_frame(&event);
        keep_on_top();
      }
      return;
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
      // Reported on the root: the pointer is over the backdrop.
      if (event.xbutton.window != frame_) hand_to_frame(&event);
      return;
    case MapNotify:
    case UnmapNotify:
    case ConfigureNotify:
    case CirculateNotify:
    case ReparentNotify:
      keep_on_top();
      return;
    default:
      return;
  }
}
