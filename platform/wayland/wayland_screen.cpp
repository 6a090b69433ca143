/*
 * Runs the saver as a Wayland client. Connecting binds the compositor's globals, picks a session
 * lock, overlays or a window, and waits until the surface that carries the frame has its size.
 * From then on present() clips and collects damage for that surface, while wait_for_input() is the
 * loop that reads the connection. Its dispatch runs the listeners, which change the screen's
 * members, and the queued input goes back to the caller. Destruction takes down the surfaces,
 * gives up the lock, and closes the connection last.
 */
#include "platform/wayland/wayland_screen.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/screen/input_held_notice.h"
#include "platform/wayland/session_locker.h"
#include "platform/wayland/ext-session-lock-v1-client.h"
#include "platform/wayland/keyboard-shortcuts-inhibit-unstable-v1-client.h"
#include "platform/wayland/wlr-input-inhibitor-unstable-v1-client.h"
#include "platform/wayland/wlr-layer-shell-unstable-v1-client.h"
#include "platform/wayland/xdg-output-unstable-v1-client.h"
#include "platform/wayland/xdg-shell-client.h"

namespace {

// The highest version of each global the code speaks.
constexpr std::uint32_t kCompositorVersion = 4;
constexpr std::uint32_t kSeatVersion = 5;
constexpr std::uint32_t kOutputVersion = 3;
constexpr std::uint32_t kLayerShellVersion = 2;
constexpr std::uint32_t kXdgOutputVersion = 2;

// Binding above the version a compositor offers is a protocol error, so the lower of the two is
// taken: a seat offered at 8 is bound at 5, one offered at 3 stays at 3.
template <typename Proxy>
Proxy* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
            std::uint32_t offered, std::uint32_t wanted) {
  return static_cast<Proxy*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// A saver whose compositor went away has nothing left to show or to hold: it ends, as it would
// when its X server went away.
[[noreturn]] void CompositorGone() {
  std::fprintf(stderr, "kovashow: the Wayland compositor went away; ending\n");
  // std::exit does not unwind the stack, so a screen owned by a local variable gets no destructor
  // call and sends no requests over the dead connection.
  std::exit(1);
}

// The smallest rectangle holding both: {0,0,10,10} and {20,5,30,8} give {0,0,30,10}, gap included.
// With no earlier damage the new rectangle stands alone.
RECT Union(const std::optional<RECT>& a, const RECT& b) {
  if (!a) return b;
  return RECT{std::min(a->left, b.left), std::min(a->top, b.top), std::max(a->right, b.right),
              std::max(a->bottom, b.bottom)};
}

}  // namespace

// Called from dispatch, first during the round trips in connect() and later whenever a global
// comes or goes. Globals are matched by interface name, and ones not listed here are passed over.
// Only the first seat is taken.
struct WaylandScreen::RegistryEvents {
  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version) {
    auto* screen = static_cast<WaylandScreen*>(data);
    const std::string_view kind = interface;
    if (kind == wl_compositor_interface.name) {
      screen->compositor_ = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version,
                                                kCompositorVersion);
    } else if (kind == wl_shm_interface.name) {
      screen->shm_ = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (kind == wl_seat_interface.name && screen->seat_ == nullptr) {
      screen->seat_ = Bind<wl_seat>(registry, name, &wl_seat_interface, version, kSeatVersion);
      // The listener goes on before control returns to dispatch, because libwayland drops events
      // for an object that has none.
      screen->listen_to_seat();
    } else if (kind == wl_output_interface.name) {
      screen->add_output(name, Bind<wl_output>(registry, name, &wl_output_interface, version,
                                               kOutputVersion));
    } else if (kind == zwlr_layer_shell_v1_interface.name) {
      screen->layer_shell_ = Bind<zwlr_layer_shell_v1>(
          registry, name, &zwlr_layer_shell_v1_interface, version, kLayerShellVersion);
    } else if (kind == ext_session_lock_manager_v1_interface.name) {
      screen->lock_manager_ = Bind<ext_session_lock_manager_v1>(
          registry, name, &ext_session_lock_manager_v1_interface, version, 1);
    } else if (kind == zwp_keyboard_shortcuts_inhibit_manager_v1_interface.name) {
      screen->shortcuts_inhibit_ = Bind<zwp_keyboard_shortcuts_inhibit_manager_v1>(
          registry, name, &zwp_keyboard_shortcuts_inhibit_manager_v1_interface, version, 1);
    } else if (kind == zwlr_input_inhibit_manager_v1_interface.name) {
      screen->input_inhibit_manager_ = Bind<zwlr_input_inhibit_manager_v1>(
          registry, name, &zwlr_input_inhibit_manager_v1_interface, version, 1);
    } else if (kind == xdg_wm_base_interface.name) {
      screen->wm_base_ = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 1);
      screen->listen_to_wm_base();
    } else if (kind == zxdg_output_manager_v1_interface.name) {
      screen->xdg_output_manager_ = Bind<zxdg_output_manager_v1>(
          registry, name, &zxdg_output_manager_v1_interface, version, kXdgOutputVersion);
    }
  }

  // The registry reports the removal of every kind of global by number alone, so `name` need not
  // belong to an output.
  static void GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    static_cast<WaylandScreen*>(data)->remove_output(name);
  }
};

// These handlers record the compositor's answer for the loops in connect(), which watch both
// flags. `locked_` also tells the destructor which request may end the lock.
struct WaylandScreen::LockEvents {
  static void Locked(void* data, ext_session_lock_v1*) {
    auto* screen = static_cast<WaylandScreen*>(data);
    screen->locked_ = true;
    AnnounceInputHeld();
  }
  static void Finished(void* data, ext_session_lock_v1*) {
    static_cast<WaylandScreen*>(data)->lock_finished_ = true;
  }
};

// On failure the half-built screen is destroyed on return, so the destructor has to cope with any
// member still null. The request is stored first because connect() reads it.
std::unique_ptr<WaylandScreen> WaylandScreen::Open(const WaylandRequest& request,
                                                   WaylandFailure& failure, std::string& error) {
  std::unique_ptr<WaylandScreen> screen(new WaylandScreen());
  screen->request_ = request;
  failure = screen->connect(error);
  if (failure != WaylandFailure::None) return nullptr;
  return screen;
}

WaylandFailure WaylandScreen::connect(std::string& error) {
  display_ = wl_display_connect(nullptr);
  if (display_ == nullptr) {
    // errno must be read before another call can change it.
    error = std::string("cannot connect to the Wayland compositor: ") + std::strerror(errno);
    return WaylandFailure::NotOffered;
  }
  registry_ = wl_display_get_registry(display_);
  static const wl_registry_listener registry_listener = {&RegistryEvents::Global,
                                                         &RegistryEvents::GlobalRemove};
  wl_registry_add_listener(registry_, &registry_listener, this);
  // The globals, then what the outputs and the seat say of themselves.
  if (wl_display_roundtrip(display_) < 0 || wl_display_roundtrip(display_) < 0) {
    error = "the Wayland compositor closed the connection";
    return WaylandFailure::Broken;
  }
  // A lock is preferred, then overlays, then a window. With protection on and only the layer shell
  // offered, `locks` and `window` are both false and overlays are used.
  const bool locks = request_.lock && lock_manager_ != nullptr;
  const bool window =
      request_.kind == WaylandRequest::Kind::Window || (!locks && layer_shell_ == nullptr);
  // The xdg shell is required only for a window; locks and overlays do without it.
  if (compositor_ == nullptr || shm_ == nullptr || (window && wm_base_ == nullptr)) {
    error = "the Wayland compositor offers no surfaces the saver can show";
    return WaylandFailure::NotOffered;
  }
  // A window may start with no output known, since the compositor places it.
  if (outputs_.empty() && !window) {
    error = "the Wayland compositor has no output";
    return WaylandFailure::Broken;
  }
  // Both branches must leave `frame_output_` set, because the wait below dereferences it.
  if (window) {
    open_window();
  } else {
    if (locks) {
      // The lock is requested before any output is covered, as lock surfaces are created from the
      // lock object.
      lock_ = ext_session_lock_manager_v1_lock(lock_manager_);
      static const ext_session_lock_v1_listener lock_listener = {&LockEvents::Locked,
                                                                 &LockEvents::Finished};
      ext_session_lock_v1_add_listener(lock_, &lock_listener, this);
    } else if (request_.lock && input_inhibit_manager_ != nullptr) {
      // No session lock: while the inhibitor lives, no other client gets input.
      input_inhibitor_ = zwlr_input_inhibit_manager_v1_get_inhibitor(input_inhibit_manager_);
    }
    frame_output_ = outputs_.front().get();
    for (const std::unique_ptr<Output>& output : outputs_) cover(*output);
  }
  // The frame takes the size of its surface once the compositor has given it.
  while (!frame_output_->configured && !lock_finished_) {
    // Blocks until events come and runs their handlers, which set the flags tested above. A
    // refused lock may never configure its surfaces, hence the test of `lock_finished_`.
    if (wl_display_dispatch(display_) < 0) {
      error = "the Wayland compositor closed the connection";
      return WaylandFailure::Broken;
    }
  }
  // The confirmation may come before or after the first configure, so it needs a wait of its own.
  if (lock_ != nullptr) {
    while (!locked_ && !lock_finished_ && wl_display_dispatch(display_) >= 0) {
    }
    if (!locked_) {
      error = lock_finished_ ? "another program has locked the session"
                             : "the Wayland compositor closed the connection";
      return lock_finished_ ? WaylandFailure::SessionLockedElsewhere : WaylandFailure::Broken;
    }
  }
  // Surface sizes are logical and the frame is in buffer pixels: 1920x1080 at scale 2 makes a
  // frame of 3840x2160.
  frame_.width = frame_output_->width * frame_output_->scale;
  frame_.height = frame_output_->height * frame_output_->scale;
  pixels_.assign(static_cast<std::size_t>(frame_.width) * static_cast<std::size_t>(frame_.height), 0);
  // The frame points into `pixels_`, so resizing that vector would leave the pointer dangling. The
  // stride counts pixels, not bytes.
  frame_.pixels = pixels_.data();
  frame_.stride = frame_.width;
  // A guess, the middle of the frame, until the real position is known.
  cursor_ = POINT{static_cast<INT>(frame_.width / 2), static_cast<INT>(frame_.height / 2)};
  return WaylandFailure::None;
}

WaylandScreen::~WaylandScreen() {
  // Without a connection connect() stopped at its first step, and there is nothing to release.
  if (display_ == nullptr) return;
  for (const std::unique_ptr<Output>& output : outputs_) uncover(*output);
  if (window_ != nullptr) close_window();
  if (input_inhibitor_ != nullptr) zwlr_input_inhibitor_v1_destroy(input_inhibitor_);
  // The saver ends: only now does the session open again.
  if (lock_ != nullptr) {
    // The protocol allows unlocking only after the locked event, and forbids a plain destroy after
    // it.
    if (locked_) {
      ext_session_lock_v1_unlock_and_destroy(lock_);
    } else {
      ext_session_lock_v1_destroy(lock_);
    }
  }
  // Waits until the compositor has handled the requests so far, the unlock among them;
  // disconnecting alone would not ensure that.
  wl_display_roundtrip(display_);
  while (!outputs_.empty()) remove_output(outputs_.back()->name);
  if (seat_ != nullptr) release_seat();
  // Managers go after the objects made from them; destroying xdg_wm_base while its surfaces live
  // is a protocol error.
  if (wm_base_ != nullptr) xdg_wm_base_destroy(wm_base_);
  if (xdg_output_manager_ != nullptr) zxdg_output_manager_v1_destroy(xdg_output_manager_);
  if (input_inhibit_manager_ != nullptr) zwlr_input_inhibit_manager_v1_destroy(input_inhibit_manager_);
  if (shortcuts_inhibit_ != nullptr) zwp_keyboard_shortcuts_inhibit_manager_v1_destroy(shortcuts_inhibit_);
  if (lock_manager_ != nullptr) ext_session_lock_manager_v1_destroy(lock_manager_);
  if (layer_shell_ != nullptr) zwlr_layer_shell_v1_destroy(layer_shell_);
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
  wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
}

void WaylandScreen::present(const RECT& dirty) {
  // On a 1920x1080 frame, {-5,10,50,2000} becomes {0,10,50,1080}. A rectangle wholly outside ends
  // up empty and is dropped.
  const RECT clipped{std::max<INT>(dirty.left, 0), std::max<INT>(dirty.top, 0),
                     std::min<INT>(dirty.right, static_cast<INT>(frame_.width)),
                     std::min<INT>(dirty.bottom, static_cast<INT>(frame_.height))};
  if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) return;
  // Damage is added up rather than replaced, since an earlier present may still be waiting to be
  // drawn.
  damage_ = Union(damage_, clipped);
  if (frame_output_ != nullptr) draw(*frame_output_);
  // EAGAIN means the socket is full; the unsent requests stay buffered for a later flush.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) CompositorGone();
}

// Milliseconds since the screen was made, on a clock that changes of the system time do not move.
// Deadlines, key repeats and event times all use this scale.
std::uint64_t WaylandScreen::now_ms() const {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start_)
                                        .count());
}

// Returns as soon as there is input, or empty once the deadline has passed. Without a deadline it
// returns only with input.
std::vector<InputEvent> WaylandScreen::wait_for_input(std::optional<std::uint64_t> deadline_ms) {
  for (;;) {
    // Preparing fails while events are still queued, so they are dispatched first. Each successful
    // prepare must be matched by one read or one cancel, as on every path below.
    while (wl_display_prepare_read(display_) != 0) {
      if (wl_display_dispatch_pending(display_) < 0) CompositorGone();
    }
    if (!input_.empty()) {
      wl_display_cancel_read(display_);
      return std::exchange(input_, {});
    }
    // Requests made by handlers must leave before the sleep, or the compositor could not answer
    // them and wake it.
    wl_display_flush(display_);
    // A key held down wakes the wait when it next repeats.
    std::optional<std::uint64_t> wake = deadline_ms;
    if (const std::optional<std::uint64_t> repeat = keys_.next_repeat_ms()) {
      // With no deadline the default is the largest value, so the repeat time wins.
      wake = std::min(wake.value_or(UINT64_MAX), *repeat);
    }
    int wait_ms = -1;
    if (wake) {
      const std::uint64_t now = now_ms();
      // With wake at 5000 and now at 4980 the wait is 20 ms. A time already past gives 0 instead
      // of wrapping the unsigned difference, and -1 waits without limit.
      wait_ms = now >= *wake ? 0 : static_cast<int>(std::min<std::uint64_t>(*wake - now, INT_MAX));
    }
    pollfd watched{wl_display_get_fd(display_), POLLIN, 0};
    const int ready = poll(&watched, 1, wait_ms);
    if (ready > 0) {
      if (wl_display_read_events(display_) < 0) CompositorGone();
    } else {
      wl_display_cancel_read(display_);
    }
    // Reading only queues the events; their handlers run here. The guard comes after, so it sees
    // the keyboard's state once the whole batch is handled.
    if (wl_display_dispatch_pending(display_) < 0) CompositorGone();
    guard_unheld_protection();
    std::vector<InputEvent> repeated;
    keys_.repeat_due(now_ms(), repeated);
    for (const InputEvent& event : repeated) push(event);
    if (!input_.empty()) return std::exchange(input_, {});
    // Waking for a repeat or an event that yields no input goes round again until the deadline.
    if (deadline_ms && now_ms() >= *deadline_ms) return {};
  }
}

void WaylandScreen::guard_unheld_protection() {
  const bool unheld = request_.kind == WaylandRequest::Kind::Saver && request_.lock &&
                      lock_ == nullptr && input_inhibitor_ == nullptr;
  if (!unheld) return;
  if (keyboard_surface_ != nullptr) {
    keyboard_had_ = true;
    return;
  }
  // The keyboard went to another program (a leave and an enter between surfaces of ours come
  // together, so this sees only a real loss): once for each loss.
  if (!keyboard_had_) return;
  // Cleared before asking, so later passes stay quiet until one of our surfaces has had the
  // keyboard again. A failed request is only printed and the saver runs on.
  keyboard_had_ = false;
  std::string error;
  if (!AskSessionToLock(error)) std::fprintf(stderr, "kovashow: %s\n", error.c_str());
}

// The last valid pixel is width - 1: x = 5000 on a frame 1920 wide becomes 1919.
void WaylandScreen::set_cursor_position(POINT position) {
  cursor_ = POINT{std::clamp<INT>(position.x, 0, static_cast<INT>(frame_.width - 1)),
                  std::clamp<INT>(position.y, 0, static_cast<INT>(frame_.height - 1))};
}

void WaylandScreen::push(InputEvent event) {
  // Overwrites any time the event carried, so that all queued input shares the clock of now_ms().
  event.time_ms = now_ms();
  input_.push_back(event);
}

std::unique_ptr<Screen> CreateWaylandScreen(const WaylandRequest& request,
                                            WaylandFailure& failure, std::string& error) {
  return WaylandScreen::Open(request, failure, error);
}
