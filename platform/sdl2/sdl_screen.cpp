#include "platform/sdl2/sdl_screen.h"

#include <algorithm>
#include <cstdio>
#include <climits>

#include "platform/sdl2/foreign_window.h"
#include "platform/sdl2/input_translation.h"
#include "platform/sdl2/pointer_query.h"
#include "platform/screen/input_held_notice.h"
#include "platform/sdl2/x_errors.h"

namespace {

std::string SdlFailure(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

void SetHints(const DesktopRequest& request) {
  // Only the display the environment names: never a fallback driver that draws nowhere.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, request.video_driver.c_str());
  // SIGTERM and SIGINT end the program as usual: a host that stops the saver with a signal
  // must not be answered by the saver's closing check.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A screen saver leaves the desktop's own blanking and power saving alone.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Left alone, SDL minimises a grabbed full-screen window on Alt+Tab and lets the keyboard go:
  // a way past the saver's closing check.
  SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
  // SDL's capture of the pointer while a button is down ends in letting go of every grab.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, "kovashow");
  // The software renderer draws into the window's own surface, not through a graphics
  // driver's texture (see MakeRenderer).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// The renderer for `window`: SDL's software renderer, which copies the frame to the window's
// own surface. The screen shows a new frame a few times a minute, so nothing is gained from a
// graphics driver, and starting one costs: Mesa's software OpenGL takes about half a second
// and some 90 MB to start a 1920 x 1080 window, against a few milliseconds here. Any other
// renderer only when the software one cannot be had.
SdlRenderer MakeRenderer(SDL_Window* window) {
  SdlRenderer renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
  if (!renderer) renderer.reset(SDL_CreateRenderer(window, -1, 0));
  return renderer;
}

void PaintBlack(SDL_Renderer* renderer) {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
}

// A borderless window over the whole of `bounds`, not yet shown. Null when SDL cannot make it.
SdlWindow SaverWindow(const std::string& title, const SDL_Rect& bounds) {
  return SdlWindow(SDL_CreateWindow(title.c_str(), bounds.x, bounds.y, bounds.w, bounds.h,
                                    SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS |
                                        SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR));
}

// SDL's window over `bounds` in the desktop's full-screen state, shown. Null when SDL cannot
// make it.
SdlWindow FullScreenWindow(const std::string& title, const SDL_Rect& bounds) {
  SdlWindow window = SaverWindow(title, bounds);
  if (!window || SDL_SetWindowFullscreen(window.get(), SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    return nullptr;
  }
  SDL_ShowWindow(window.get());
  return window;
}

bool IsX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::string(driver) == "x11";
}

}  // namespace

std::unique_ptr<SdlScreen> SdlScreen::Open(const DesktopRequest& request, std::string& error,
                                           bool& input_refused) {
  SetHints(request);
  // Before SDL starts: SDL keeps the handler it finds and puts it back as it closes the display.
  IgnoreXProtocolErrors();
  std::unique_ptr<SdlScreen> screen(new SdlScreen());
  if (!screen->video_.started()) {
    error = SdlFailure("SDL cannot open it");
    return nullptr;
  }
  screen->start_ticks_ = SDL_GetTicks64();
  bool opened = false;
  switch (request.mode) {
    case DesktopRequest::Mode::FullScreen:
      opened = screen->open_full_screen(request.title, error, input_refused);
      break;
    case DesktopRequest::Mode::Windowed:
      opened = screen->open_windowed(request.width, request.height, request.title, error);
      break;
    case DesktopRequest::Mode::Foreign:
      opened = screen->open_foreign(request.foreign_window, request.foreign_source, error);
      screen->reports_input_ = !request.host_holds_input;
      break;
  }
  if (!opened) return nullptr;
  SDL_StartTextInput();
  // SDL makes up presses of the modifiers held while the screen opens (a "lock now" shortcut's
  // Ctrl+Alt, still down): they were pressed before the start, and are no input, nor are
  // their releases. Only modifiers: a key typed just after the grabs is input.
  SDL_PumpEvents();
  const Uint8* state = SDL_GetKeyboardState(nullptr);
  for (int key = SDL_SCANCODE_LCTRL; key <= SDL_SCANCODE_MODE; ++key) {
    const bool modifier = key <= SDL_SCANCODE_RGUI || key == SDL_SCANCODE_MODE;
    if (modifier && state[key] != 0) screen->held_at_start_.set(static_cast<std::size_t>(key));
  }
  return screen;
}

bool SdlScreen::open_full_screen(const std::string& title, std::string& error,
                                 bool& input_refused) {
  SDL_Rect primary;
  if (SDL_GetNumVideoDisplays() < 1 || SDL_GetDisplayBounds(0, &primary) != 0) {
    error = SdlFailure("cannot read the primary display's size");
    return false;
  }
  primary.w = std::min(primary.w, kMaxScreenSide);
  primary.h = std::min(primary.h, kMaxScreenSide);
  frame_.width = primary.w;
  frame_.height = primary.h;
  held_ = true;
  if (!IsX11()) {
    // The other displays first, so that the frame's window is the last one opened, on top.
    if (!cover_other_displays(title, error)) return false;
    window_ = FullScreenWindow(title, primary);
    if (!window_) {
      error = SdlFailure("cannot open a full-screen window");
      return false;
    }
    if (!prepare_frame(error)) return false;
    take_focus();
    // SDL's grabs hold against a person at the keyboard, not against other programs: no word
    // to the starter that the input is held.
    SDL_SetWindowKeyboardGrab(window_.get(), SDL_TRUE);
    SDL_SetWindowMouseGrab(window_.get(), SDL_TRUE);
    return true;
  }
  // Override-redirect: no window manager stands between the window and the screen.
  SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");
  window_ = SaverWindow(title, primary);
  if (!window_) {
    error = SdlFailure("cannot open a full-screen window");
    return false;
  }
  // Events that come to the root window while the grabs are held reach the hold.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  x_hold_ = XInputHold::Take(window_.get(), primary, error);
  if (!x_hold_) {
    input_refused = true;
    return false;
  }
  if (!prepare_frame(error)) return false;
  x_hold_->show_backdrop();
  SDL_ShowWindow(window_.get());
  x_hold_->shown();
  AnnounceInputHeld();
  return true;
}

bool SdlScreen::cover_other_displays(const std::string& title, std::string& error) {
  for (int display = 1; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0 && !open_cover(bounds, title, error)) {
      return false;
    }
  }
  return true;
}

bool SdlScreen::open_cover(const SDL_Rect& bounds, const std::string& title,
                           std::string& error) {
  Cover cover;
  cover.window = FullScreenWindow(title, bounds);
  if (cover.window) cover.renderer = MakeRenderer(cover.window.get());
  if (!cover.renderer) {
    error = SdlFailure("cannot cover a second display");
    return false;
  }
  PaintBlack(cover.renderer.get());
  covers_.push_back(std::move(cover));
  return true;
}

bool SdlScreen::open_windowed(int width, int height, const std::string& title,
                              std::string& error) {
  window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 width, height, 0));
  if (!window_) {
    error = SdlFailure("cannot open a window");
    return false;
  }
  frame_.width = width;
  frame_.height = height;
  if (!prepare_frame(error)) return false;
  take_focus();
  return true;
}

bool SdlScreen::open_foreign(std::uintptr_t window_id, const std::string& source,
                             std::string& error) {
  std::optional<std::uintptr_t> window = FindForeignWindow(window_id, source, error);
  if (!window) return false;
  window_.reset(SDL_CreateWindowFrom(reinterpret_cast<const void*>(*window)));
  if (!window_) {
    error = SdlFailure(("cannot draw into the window " + source + " names").c_str());
    return false;
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  frame_.width = std::clamp(width, 1, kMaxScreenSide);
  frame_.height = std::clamp(height, 1, kMaxScreenSide);
  return prepare_frame(error);
}

bool SdlScreen::prepare_frame(std::string& error) {
  // Straight into the window's own surface when it holds the frame's pixels as they are: no
  // copy of the frame in memory and none in a texture (at 3840 x 2160, 33 MB each).
  if (SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
      surface != nullptr && surface->format->format == SDL_PIXELFORMAT_RGB888 &&
      surface->w == frame_.width && surface->h == frame_.height) {
    frame_.pixels = static_cast<std::uint32_t*>(surface->pixels);
    frame_.stride = surface->pitch / static_cast<int>(sizeof(std::uint32_t));
    for (int y = 0; y < frame_.height; ++y) {
      std::fill_n(frame_.pixels + static_cast<std::ptrdiff_t>(y) * frame_.stride, frame_.width, 0u);
    }
    in_window_surface_ = true;
    show_frame();
    return true;
  }
  return prepare_texture(error);
}

bool SdlScreen::prepare_texture(std::string& error) {
  // What the frame holds so far (in the window's old surface, which the renderer's start
  // frees) is kept.
  pixels_.assign(static_cast<std::size_t>(frame_.width) * static_cast<std::size_t>(frame_.height),
                 0);
  for (int y = 0; frame_.pixels != nullptr && y < frame_.height; ++y) {
    std::copy_n(frame_.pixels + static_cast<std::ptrdiff_t>(y) * frame_.stride, frame_.width,
                pixels_.begin() + static_cast<std::ptrdiff_t>(y) * frame_.width);
  }
  frame_.pixels = pixels_.data();
  frame_.stride = frame_.width;
  in_window_surface_ = false;
  renderer_ = MakeRenderer(window_.get());
  if (renderer_) {
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                     SDL_TEXTUREACCESS_STREAMING, frame_.width, frame_.height));
  }
  if (!texture_) {
    error = SdlFailure("cannot draw on the display");
    return false;
  }
  present(RECT{0, 0, static_cast<INT>(frame_.width), static_cast<INT>(frame_.height)});
  return true;
}

void SdlScreen::take_focus() {
  SDL_RaiseWindow(window_.get());
  SDL_SetWindowInputFocus(window_.get());
}

void SdlScreen::present(const RECT& dirty) {
  const int left = std::max<int>(dirty.left, 0);
  const int top = std::max<int>(dirty.top, 0);
  const int right = std::min<int>(dirty.right, frame_.width);
  const int bottom = std::min<int>(dirty.bottom, frame_.height);
  if (left >= right || top >= bottom) return;
  const SDL_Rect area{left, top, right - left, bottom - top};
  if (in_window_surface_) {
    if (SDL_UpdateWindowSurfaceRects(window_.get(), &area, 1) != 0) leave_window_surface();
    return;
  }
  const std::size_t first = static_cast<std::size_t>(top) * static_cast<std::size_t>(frame_.stride) +
                            static_cast<std::size_t>(left);
  SDL_UpdateTexture(texture_.get(), &area, pixels_.data() + first,
                    frame_.stride * static_cast<int>(sizeof(std::uint32_t)));
  show_frame();
}

void SdlScreen::leave_window_surface() {
  // The window's size changed, and with it its surface: the frame, still in the old one until
  // SDL makes the new, moves to memory and a texture of its own.
  std::string error;
  if (!prepare_texture(error)) std::fprintf(stderr, "kovashow: %s\n", error.c_str());
}

void SdlScreen::show_frame() {
  if (in_window_surface_) {
    if (SDL_UpdateWindowSurface(window_.get()) != 0) leave_window_surface();
    return;
  }
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  // At its own size from the top left, also when a foreign window has been resized since.
  const SDL_Rect whole{0, 0, frame_.width, frame_.height};
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &whole);
  SDL_RenderPresent(renderer_.get());
}

std::uint64_t SdlScreen::now_ms() const { return SDL_GetTicks64() - start_ticks_; }

std::vector<InputEvent> SdlScreen::wait_for_input(std::optional<std::uint64_t> deadline_ms) {
  std::vector<InputEvent> input;
  for (;;) {
    SDL_Event event;
    bool got = false;
    if (!deadline_ms) {
      got = SDL_WaitEvent(&event) != 0;
    } else if (std::uint64_t now = now_ms(); now < *deadline_ms) {
      const std::uint64_t wait = std::min<std::uint64_t>(*deadline_ms - now, INT_MAX);
      got = SDL_WaitEventTimeout(&event, static_cast<int>(wait)) != 0;
    } else {
      got = SDL_PollEvent(&event) != 0;
    }
    if (got) {
      // Everything that is there now goes up together: a key and the text it typed arrive as
      // two SDL events and are joined here.
      do translate(event, input);
      while (SDL_PollEvent(&event) != 0);
      if (focus_leaving_) {
        focus_leaving_ = false;
        focus_lost_ = true;
        InputEvent lost;
        lost.kind = InputEvent::Kind::FocusLost;
        lost.time_ms = now_ms();
        input.push_back(lost);
      }
    }
    if (!input.empty()) return input;
    if (deadline_ms && now_ms() >= *deadline_ms) return input;
  }
}

void SdlScreen::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
  if (event.type == SDL_SYSWMEVENT) {
    if (x_hold_ && event.syswm.msg != nullptr) x_hold_->handle(*event.syswm.msg);
    return;
  }
  if (event.type == SDL_WINDOWEVENT && held_ && event.window.event != SDL_WINDOWEVENT_CLOSE) {
    // On X11 the hold keeps the window where it is; only drawing afresh is left to do.
    if (x_hold_) {
      handle_window_event(event.window);
    } else {
      handle_held_window_event(event.window);
    }
    return;
  }
  if (event.type == SDL_WINDOWEVENT) {
    const bool ours = event.window.windowID == SDL_GetWindowID(window_.get());
    if (ours && event.window.event == SDL_WINDOWEVENT_CLOSE) {
      InputEvent close;
      close.kind = InputEvent::Kind::CloseRequest;
      close.time_ms = now_ms();
      out.push_back(close);
    } else if (ours && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
      focus_leaving_ = false;
      if (focus_lost_) {
        focus_lost_ = false;
        InputEvent gained;
        gained.kind = InputEvent::Kind::FocusGained;
        gained.time_ms = now_ms();
        out.push_back(gained);
      }
    } else {
      handle_window_event(event.window);
    }
    return;
  }
  if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) &&
      held_at_start_.test(event.key.keysym.scancode)) {
    if (event.type == SDL_KEYUP) held_at_start_.reset(event.key.keysym.scancode);
    return;
  }
  POINT position{0, 0};
  if (event.type == SDL_MOUSEMOTION) {
    position = frame_point(event.motion.windowID, event.motion.x, event.motion.y);
  } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
    position = frame_point(event.button.windowID, event.button.x, event.button.y);
  }
  if (reports_input_) TranslateInput(event, position, now_ms(), out);
}

void SdlScreen::handle_held_window_event(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // A cover took the focus: it belongs to the frame's window.
      if (event.windowID != SDL_GetWindowID(window_.get())) take_focus();
      return;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      if (event.windowID == SDL_GetWindowID(window_.get())) {
        SDL_RestoreWindow(window_.get());
        SDL_ShowWindow(window_.get());
      }
      return;
    default:
      handle_window_event(event);  // drawing afresh
      return;
  }
}

void SdlScreen::handle_window_event(const SDL_WindowEvent& event) {
  const bool ours = event.windowID == SDL_GetWindowID(window_.get());
  switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (ours) {
        show_frame();
        return;
      }
      for (Cover& cover : covers_) {
        if (event.windowID == SDL_GetWindowID(cover.window.get())) PaintBlack(cover.renderer.get());
      }
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (ours) focus_leaving_ = true;
      return;
    default:
      return;
  }
}

POINT SdlScreen::frame_point(Uint32 window_id, int x, int y) const {
  SDL_Window* window = SDL_GetWindowFromID(window_id);
  if (window != nullptr && window != window_.get()) {
    int window_x = 0, window_y = 0, frame_x = 0, frame_y = 0;
    SDL_GetWindowPosition(window, &window_x, &window_y);
    SDL_GetWindowPosition(window_.get(), &frame_x, &frame_y);
    x += window_x - frame_x;
    y += window_y - frame_y;
  }
  return clamped(x, y);
}

POINT SdlScreen::clamped(int x, int y) const {
  return POINT{static_cast<INT>(std::clamp(x, 0, frame_.width - 1)),
               static_cast<INT>(std::clamp(y, 0, frame_.height - 1))};
}

POINT SdlScreen::cursor_position() const {
  if (std::optional<SDL_Point> at = PointerInWindow(window_.get())) return clamped(at->x, at->y);
  // A display that cannot be asked (Wayland): where SDL last saw the pointer over our windows.
  SDL_PumpEvents();
  int x = 0, y = 0, frame_x = 0, frame_y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  SDL_GetWindowPosition(window_.get(), &frame_x, &frame_y);
  return clamped(x - frame_x, y - frame_y);
}

void SdlScreen::set_cursor_position(POINT position) {
  const POINT target = clamped(position.x, position.y);
  // A warp to where the pointer already is would still report a motion.
  const POINT now = cursor_position();
  if (now.x == target.x && now.y == target.y) return;
  SDL_WarpMouseInWindow(window_.get(), target.x, target.y);
  warped_ = true;
}

void SdlScreen::show_cursor(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

SdlScreen::~SdlScreen() {
  if (!warped_) return;
  // SDL puts the pointer back where it last saw it move by itself when it destroys a window
  // that moved it: the pointer stays where the program left it (the saver's button nudge).
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  texture_.reset();
  renderer_.reset();
  window_.reset();
  int after_x = 0, after_y = 0;
  SDL_GetGlobalMouseState(&after_x, &after_y);
  if (after_x != x || after_y != y) SDL_WarpMouseGlobal(x, y);
}
