// The screen on a Wayland compositor, with surfaces of the saver's own on every output.
//
// Locked (password protection on, the compositor offers ext-session-lock-v1): the session is
// locked and the saver draws on the lock surfaces; until the compositor confirms the lock they
// show black. Only the end of the saver unlocks (the destructor); a saver that dies leaves the
// session locked, as the protocol promises, and a new saver can take the lock over. Another
// locker holding the session makes Open fail with SessionLockedElsewhere.
// Overlaid (otherwise): a layer-shell surface on the overlay layer of every output, with the
// keyboard taken exclusively; protected, with input to this client alone where the compositor
// offers that (zwlr_input_inhibit_manager_v1: wlroots before 0.17). A compositor with neither (GNOME, Weston) gets a full-screen
// window on the output it chooses, which holds nothing.
// Protected where nothing holds the desktop (no lock, no inhibitor: KDE, GNOME), the saver
// does not pretend: the moment another program takes the keyboard from it, it asks the
// session's own locker to lock (AskSessionToLock).
// A Window request is an ordinary window of a fixed size (xdg-shell), whose close button is
// reported as CloseRequest and which reports FocusLost and FocusGained as it loses the keyboard
// and gets it back.
//
// The frame is the first output's surface, in buffer pixels (the output's scale honoured); the
// other outputs show black, and an output plugged in while the saver runs gets a black surface
// as soon as the compositor describes it. present() copies the frame into one of two
// shared-memory buffers and commits it once the compositor has shown the one before (frame
// callbacks). The pointer is hidden over the saver's surfaces; its positions, on any output,
// are frame coordinates (its place in the desktop's layout less the first output's origin,
// times that output's scale, clamped to the frame; kept at their distance from a guessed
// position the window system read before the compositor first told the real one). set_cursor_position() cannot move the real
// pointer on Wayland; it moves the position the screen reports until the pointer moves again.
//
// A compositor that goes away ends the program (status 1, with a line that says so).
//
// AnnounceInputHeld() is called once the lock is confirmed, or, overlaid, once the first
// output's surface has the keyboard.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen/screen.h"
#include "platform/wayland/shm_buffer.h"
#include "platform/wayland/wayland_keyboard.h"
#include "platform/wayland/wayland_request.h"

struct wl_callback;
struct wl_compositor;
struct wl_display;
struct wl_keyboard;
struct wl_output;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_surface;
struct ext_session_lock_manager_v1;
struct ext_session_lock_v1;
struct ext_session_lock_surface_v1;
struct zwlr_input_inhibit_manager_v1;
struct zwlr_input_inhibitor_v1;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct zwp_keyboard_shortcuts_inhibit_manager_v1;
struct zwp_keyboard_shortcuts_inhibitor_v1;
struct xdg_surface;
struct xdg_toplevel;
struct xdg_wm_base;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

class WaylandScreen final : public Screen {
 public:
  // Connects to the compositor WAYLAND_DISPLAY names and covers every output. Null, with the
  // kind of failure and a one-line reason, when it cannot.
  static std::unique_ptr<WaylandScreen> Open(const WaylandRequest& request,
                                             WaylandFailure& failure, std::string& error);
  ~WaylandScreen() override;
  WaylandScreen(const WaylandScreen&) = delete;
  WaylandScreen& operator=(const WaylandScreen&) = delete;

  int width() const override { return frame_.width; }
  int height() const override { return frame_.height; }
  Surface& frame() override { return frame_; }
  void present(const RECT& dirty) override;
  std::uint64_t now_ms() const override;
  std::vector<InputEvent> wait_for_input(std::optional<std::uint64_t> deadline_ms) override;
  POINT cursor_position() const override {
    cursor_read_ = true;
    return cursor_;
  }
  void set_cursor_position(POINT position) override;
  // The saver's surfaces show no cursor image at all: the pointer is hidden over them.
  void show_cursor(bool) override {}

 private:
  // One output and the saver's surface on it.
  struct Output {
    WaylandScreen* screen = nullptr;
    std::uint32_t name = 0;  // the registry's
    wl_output* output = nullptr;
    zxdg_output_v1* xdg_output = nullptr;
    int x = 0, y = 0;  // its place in the desktop's layout, in logical pixels
    int mode_width = 0, mode_height = 0;  // its current mode, in its own pixels
    int scale = 1;
    bool described = false;  // the output's first "done" came
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    ext_session_lock_surface_v1* lock_surface = nullptr;
    zwp_keyboard_shortcuts_inhibitor_v1* inhibitor = nullptr;
    int width = 0, height = 0;  // the surface's size in logical pixels, from its configure
    bool configured = false;
    std::unique_ptr<ShmBuffer> buffers[2];
    wl_callback* frame_callback = nullptr;
    bool redraw = false;  // a present waits for the frame callback or a free buffer
  };
  // The listeners of each group of objects, defined beside the code that handles them.
  struct RegistryEvents;
  struct OutputEvents;
  struct SeatEvents;
  struct LockEvents;
  struct WindowEvents;

  WaylandScreen() = default;
  WaylandFailure connect(std::string& error);
  void listen_to_seat();
  void release_pointer();
  void release_keyboard();
  void release_seat();
  void add_output(std::uint32_t name, wl_output* output);
  void remove_output(std::uint32_t name);
  void listen_to_wm_base();
  void open_window();  // the window of a Window request, or the full-screen fallback
  void close_window();
  void cover(Output& output);  // gives a described output the saver's surface
  void uncover(Output& output);
  void configure(Output& output, int width, int height);
  void draw(Output& output);  // the frame (first output) or black, on a free buffer
  Output* output_of(wl_surface* surface);
  void pointer_at(wl_surface* surface, double x, double y);
  void guard_unheld_protection();
  void push(InputEvent event);

  WaylandRequest request_;
  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  zwlr_layer_shell_v1* layer_shell_ = nullptr;
  ext_session_lock_manager_v1* lock_manager_ = nullptr;
  ext_session_lock_v1* lock_ = nullptr;
  zwp_keyboard_shortcuts_inhibit_manager_v1* shortcuts_inhibit_ = nullptr;
  zwlr_input_inhibit_manager_v1* input_inhibit_manager_ = nullptr;
  zwlr_input_inhibitor_v1* input_inhibitor_ = nullptr;  // all input to this client alone
  zxdg_output_manager_v1* xdg_output_manager_ = nullptr;
  xdg_wm_base* wm_base_ = nullptr;
  std::vector<std::unique_ptr<Output>> outputs_;
  // The one surface of a window (a Window request, or a saver on a compositor that offers
  // neither a lock nor overlays); null otherwise.
  std::unique_ptr<Output> window_;
  xdg_surface* window_surface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  int toplevel_width_ = 0, toplevel_height_ = 0;  // from the last toplevel configure
  bool focus_lost_ = false;  // a window's FocusLost was reported and no FocusGained since
  Output* frame_output_ = nullptr;  // the output that shows the frame
  struct FramePlace {
    int x = 0, y = 0;  // the frame output's place in the layout, in logical pixels
    int scale = 1;
  };
  FramePlace frame_place_;  // also once the frame's output is gone
  bool locked_ = false;
  bool lock_finished_ = false;  // the compositor ended the lock, or refused it
  WaylandKeyboard keys_;
  wl_surface* pointer_surface_ = nullptr;
  wl_surface* keyboard_surface_ = nullptr;  // ours that has the keyboard, if any
  bool keyboard_had_ = false;  // one of ours has had the keyboard since the last lock request

  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::vector<std::uint32_t> pixels_;
  Surface frame_;
  std::optional<RECT> damage_;  // what changed in the frame since it was last committed
  std::vector<InputEvent> input_;
  POINT cursor_{0, 0};
  mutable bool cursor_read_ = false;  // the window system has asked where the pointer is
  std::optional<POINT> pointer_offset_;  // see pointer_at; none until the pointer is first seen
};
