// The saver's one window (xdg-shell): an ordinary window of a fixed size for a Window request,
// or a full-screen one for a saver on a compositor that offers neither a lock nor overlays.
#include <wayland-client.h>

#include "platform/wayland/wayland_screen.h"
#include "platform/wayland/xdg-shell-client.h"

namespace {

constexpr char kAppId[] = "kovashow";

}  // namespace

struct WaylandScreen::WindowEvents {
  static WaylandScreen& Of(void* data) { return *static_cast<WaylandScreen*>(data); }

  static void Ping(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }

  static void SurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    WaylandScreen& screen = Of(data);
    const bool fixed = screen.request_.kind == WaylandRequest::Kind::Window;
    int width = fixed ? screen.request_.width : screen.toplevel_width_;
    int height = fixed ? screen.request_.height : screen.toplevel_height_;
    // A full-screen window the compositor leaves the size of to us: the first output's.
    if ((width <= 0 || height <= 0) && !screen.outputs_.empty()) {
      const Output& first = *screen.outputs_.front();
      width = first.mode_width / first.scale;
      height = first.mode_height / first.scale;
    }
    screen.configure(*screen.window_, width, height);
  }

  static void ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                                wl_array*) {
    Of(data).toplevel_width_ = width;
    Of(data).toplevel_height_ = height;
  }
  static void Close(void* data, xdg_toplevel*) {
    InputEvent close;
    close.kind = InputEvent::Kind::CloseRequest;
    Of(data).push(close);
  }
  static void ConfigureBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
  static void Capabilities(void*, xdg_toplevel*, wl_array*) {}
};

void WaylandScreen::listen_to_wm_base() {
  static const xdg_wm_base_listener listener = {&WindowEvents::Ping};
  xdg_wm_base_add_listener(wm_base_, &listener, this);
}

void WaylandScreen::open_window() {
  window_ = std::make_unique<Output>();
  window_->screen = this;
  // Drawn at the scale of the first output, which is where a new window opens.
  if (!outputs_.empty()) window_->scale = outputs_.front()->scale;
  window_->surface = wl_compositor_create_surface(compositor_);
  wl_surface_set_buffer_scale(window_->surface, window_->scale);
  window_surface_ = xdg_wm_base_get_xdg_surface(wm_base_, window_->surface);
  static const xdg_surface_listener surface_listener = {&WindowEvents::SurfaceConfigure};
  xdg_surface_add_listener(window_surface_, &surface_listener, this);
  toplevel_ = xdg_surface_get_toplevel(window_surface_);
  static const xdg_toplevel_listener toplevel_listener = {
      &WindowEvents::ToplevelConfigure, &WindowEvents::Close, &WindowEvents::ConfigureBounds,
      &WindowEvents::Capabilities};
  xdg_toplevel_add_listener(toplevel_, &toplevel_listener, this);
  xdg_toplevel_set_app_id(toplevel_, kAppId);
  if (request_.kind == WaylandRequest::Kind::Window) {
    xdg_toplevel_set_title(toplevel_, request_.title.c_str());
    // A fixed size: tiling compositors float such a window instead of stretching it.
    xdg_toplevel_set_min_size(toplevel_, request_.width, request_.height);
    xdg_toplevel_set_max_size(toplevel_, request_.width, request_.height);
  } else {
    xdg_toplevel_set_title(toplevel_, "kovashow");
    xdg_toplevel_set_fullscreen(toplevel_, nullptr);
  }
  wl_surface_commit(window_->surface);
  frame_output_ = window_.get();
}

void WaylandScreen::close_window() {
  if (toplevel_ != nullptr) xdg_toplevel_destroy(toplevel_);
  if (window_surface_ != nullptr) xdg_surface_destroy(window_surface_);
  toplevel_ = nullptr;
  window_surface_ = nullptr;
  uncover(*window_);
  window_.reset();
}
