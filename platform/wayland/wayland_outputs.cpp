// The outputs and the saver's surface on each: a lock surface when the session is locked, else
// a layer-shell overlay; the frame on the first output, black on the others.
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "platform/wayland/ext-session-lock-v1-client.h"
#include "platform/wayland/keyboard-shortcuts-inhibit-unstable-v1-client.h"
#include "platform/wayland/wayland_screen.h"
#include "platform/wayland/wlr-layer-shell-unstable-v1-client.h"
#include "platform/wayland/xdg-output-unstable-v1-client.h"

// The callbacks libwayland calls for an output and its surfaces. Each listener is registered with
// the Output as its data, so an Output must keep its address while its proxies live. The empty
// functions are needed because libwayland aborts on an event whose listener entry is null.
struct WaylandScreen::OutputEvents {
  static Output& Of(void* data) { return *static_cast<Output*>(data); }

  static void Geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t, const char*, const char*, std::int32_t) {}
  static void Mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                   std::int32_t height, std::int32_t) {
    // An output may announce several modes; only the current one is kept.
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    Of(data).mode_width = width;
    Of(data).mode_height = height;
  }
  static void Scale(void* data, wl_output*, std::int32_t factor) {
    Of(data).scale = std::max(factor, 1);
  }
  static void OutputName(void*, wl_output*, const char*) {}
  static void OutputDescription(void*, wl_output*, const char*) {}
  static void Done(void* data, wl_output*) {
    Output& output = Of(data);
    const bool first = !output.described;
    output.described = true;
    // An output plugged in while the saver runs is covered as soon as it is described.
    WaylandScreen& screen = *output.screen;
    // Only the first Done covers the output; later ones follow changes to an output already known.
    // A null frame_output_ or an existing window_ also prevents it.
    if (first && screen.frame_output_ != nullptr && screen.window_ == nullptr) screen.cover(output);
  }

  static void LogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
    Of(data).x = x;
    Of(data).y = y;
  }
  static void LogicalSize(void*, zxdg_output_v1*, std::int32_t, std::int32_t) {}
  static void XdgDone(void*, zxdg_output_v1*) {}
  static void Name(void*, zxdg_output_v1*, const char*) {}
  static void Description(void*, zxdg_output_v1*, const char*) {}

  static void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                             std::uint32_t width, std::uint32_t height) {
    // The acknowledgement must precede the commit that configure makes, directly or through draw,
    // as that commit is what applies it.
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    Output& output = Of(data);
    output.screen->configure(output, static_cast<int>(width), static_cast<int>(height));
  }
  static void LayerClosed(void* data, zwlr_layer_surface_v1*) {
    Output& output = Of(data);
    // The output itself stays in the list without a surface, so cover can be called on it again.
    output.screen->uncover(output);
  }

  static void LockConfigure(void* data, ext_session_lock_surface_v1* surface,
                            std::uint32_t serial, std::uint32_t width, std::uint32_t height) {
    ext_session_lock_surface_v1_ack_configure(surface, serial);
    Output& output = Of(data);
    output.screen->configure(output, static_cast<int>(width), static_cast<int>(height));
  }

  static void FrameDone(void* data, wl_callback* callback, std::uint32_t) {
    Output& output = Of(data);
    wl_callback_destroy(callback);
    // Cleared before drawing, since draw returns early while a callback is pending. Requests made
    // in the meantime have only set `redraw`, so several of them end in one drawing.
    output.frame_callback = nullptr;
    if (output.redraw) output.screen->draw(output);
  }
};

// Listed at once but not covered here: that waits for its description. The Output is allocated on
// its own so that growth of outputs_ does not move what the listener points to.
void WaylandScreen::add_output(std::uint32_t name, wl_output* proxy) {
  auto output = std::make_unique<Output>();
  output->screen = this;
  output->name = name;
  output->output = proxy;
  static const wl_output_listener listener = {&OutputEvents::Geometry, &OutputEvents::Mode,
                                              &OutputEvents::Done, &OutputEvents::Scale,
                                              &OutputEvents::OutputName,
                                              &OutputEvents::OutputDescription};
  wl_output_add_listener(proxy, &listener, output.get());
  outputs_.push_back(std::move(output));
}

void WaylandScreen::remove_output(std::uint32_t name) {
  auto found = std::find_if(outputs_.begin(), outputs_.end(),
                            [name](const std::unique_ptr<Output>& o) { return o->name == name; });
  // An unknown name is ignored.
  if (found == outputs_.end()) return;
  Output& output = **found;
  uncover(output);
  // The frame stays in memory; with its output gone it shows nowhere.
  if (frame_output_ == &output) frame_output_ = nullptr;
  if (output.xdg_output != nullptr) zxdg_output_v1_destroy(output.xdg_output);
  // The release request exists only from a certain version of wl_output; older ones can only drop
  // the proxy on this side.
  if (wl_output_get_version(output.output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release(output.output);
  } else {
    wl_output_destroy(output.output);
  }
  outputs_.erase(found);
}

// Creates the surface and gives it its role; nothing is drawn until the configure event arrives.
// lock_ must already be set if a lock surface is wanted, because the role is chosen here. Does
// nothing for an output already covered.
void WaylandScreen::cover(Output& output) {
  if (output.surface != nullptr) return;
  // uncover leaves this object in place, so covering again reuses it; remove_output destroys it.
  if (xdg_output_manager_ != nullptr && output.xdg_output == nullptr) {
    output.xdg_output = zxdg_output_manager_v1_get_xdg_output(xdg_output_manager_, output.output);
    static const zxdg_output_v1_listener listener = {
        &OutputEvents::LogicalPosition, &OutputEvents::LogicalSize, &OutputEvents::XdgDone,
        &OutputEvents::Name, &OutputEvents::Description};
    zxdg_output_v1_add_listener(output.xdg_output, &listener, &output);
  }
  output.surface = wl_compositor_create_surface(compositor_);
  wl_surface_set_buffer_scale(output.surface, output.scale);
  if (lock_ != nullptr) {
    output.lock_surface =
        ext_session_lock_v1_get_lock_surface(lock_, output.surface, output.output);
    static const ext_session_lock_surface_v1_listener listener = {&OutputEvents::LockConfigure};
    ext_session_lock_surface_v1_add_listener(output.lock_surface, &listener, &output);
  } else {
    output.layer = zwlr_layer_shell_v1_get_layer_surface(
        layer_shell_, output.surface, output.output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "kovashow");
    static const zwlr_layer_surface_v1_listener listener = {&OutputEvents::LayerConfigure,
                                                            &OutputEvents::LayerClosed};
    zwlr_layer_surface_v1_add_listener(output.layer, &listener, &output);
    // Anchored to all four edges with no size set, the surface is given its size by the
    // compositor. The zone of -1 lets it stretch under panels instead of being moved aside for
    // them.
    zwlr_layer_surface_v1_set_anchor(output.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                       ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                       ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                       ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_exclusive_zone(output.layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(output.layer, 1);
    // A layer surface asks for its configure with a commit that has no buffer; a lock surface
    // is configured at once, and must not be committed before that.
    wl_surface_commit(output.surface);
  }
  // The compositor's own key bindings do not reach past the saver where it can be asked.
  if (shortcuts_inhibit_ != nullptr && seat_ != nullptr) {
    output.inhibitor = zwp_keyboard_shortcuts_inhibit_manager_v1_inhibit_shortcuts(
        shortcuts_inhibit_, output.surface, seat_);
  }
}

// Undoes cover and may be called on an output that is not covered. The inhibitor and the role
// objects go before the wl_surface they belong to, and the pointer and keyboard focus are
// forgotten so that neither refers to a destroyed surface. Clearing `configured` makes the next
// configure count as the first again.
void WaylandScreen::uncover(Output& output) {
  if (output.frame_callback != nullptr) wl_callback_destroy(output.frame_callback);
  output.frame_callback = nullptr;
  if (output.inhibitor != nullptr) zwp_keyboard_shortcuts_inhibitor_v1_destroy(output.inhibitor);
  if (output.layer != nullptr) zwlr_layer_surface_v1_destroy(output.layer);
  if (output.lock_surface != nullptr) ext_session_lock_surface_v1_destroy(output.lock_surface);
  if (output.surface != nullptr) {
    if (pointer_surface_ == output.surface) pointer_surface_ = nullptr;
    if (keyboard_surface_ == output.surface) keyboard_surface_ = nullptr;
    wl_surface_destroy(output.surface);
  }
  for (std::unique_ptr<ShmBuffer>& buffer : output.buffers) buffer.reset();
  output.inhibitor = nullptr;
  output.layer = nullptr;
  output.lock_surface = nullptr;
  output.surface = nullptr;
  output.configured = false;
}

void WaylandScreen::configure(Output& output, int width, int height) {
  const bool first = !output.configured;
  output.configured = true;
  // A configure without a size draws nothing, though it still counts as the first.
  if (width <= 0 || height <= 0) return;
  if (output.width != width || output.height != height) {
    // Black buffers of the new size; the frame's output keeps the frame's size once it has one.
    output.width = width;
    output.height = height;
    if (&output != frame_output_ || frame_.pixels == nullptr) {
      for (std::unique_ptr<ShmBuffer>& buffer : output.buffers) buffer.reset();
    }
  }
  // The missing buffer is tested as well because an earlier configure may have had no size, or the
  // buffers may just have been dropped for a new one.
  if (first || output.buffers[0] == nullptr) {
    output.redraw = true;
    draw(output);
  } else {
    // Nothing new is attached, so the picture stays; the commit only applies the acknowledged
    // configure.
    wl_surface_commit(output.surface);
  }
}

// Draws now if it can, else leaves `redraw` set for FrameDone to pick up. Attaching a buffer
// before the first configure would be a protocol error, and a pending callback limits drawing to
// one commit per frame.
void WaylandScreen::draw(Output& output) {
  output.redraw = true;
  if (!output.configured || output.surface == nullptr || output.frame_callback != nullptr) return;
  const bool shows_frame = &output == frame_output_ && frame_.pixels != nullptr;
  // The configured size is in logical units: 1280 x 720 at scale 2 needs a black buffer of 2560 x
  // 1440. The frame is used at its own pixel size.
  const int width = shows_frame ? frame_.width : output.width * output.scale;
  const int height = shows_frame ? frame_.height : output.height * output.scale;
  ShmBuffer* free_buffer = nullptr;
  for (std::unique_ptr<ShmBuffer>& buffer : output.buffers) {
    if (buffer != nullptr && (buffer->width() != width || buffer->height() != height)) {
      // A buffer of the old size that the compositor still reads is passed over and replaced by a
      // later draw, after its release.
      if (buffer->busy()) continue;
      buffer.reset();
    }
    if (buffer == nullptr) {
      std::string error;
      buffer = ShmBuffer::Create(shm_, width, height, error);
      if (buffer == nullptr) return;
    }
    if (!buffer->busy()) {
      free_buffer = buffer.get();
      break;
    }
  }
  // Both buffers still with the compositor: drawn when one comes back (the frame callback).
  if (free_buffer == nullptr) return;
  // Cleared only now that a buffer is certain, so the returns above keep the request.
  output.redraw = false;
  RECT damage{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
  if (shows_frame) {
    // The whole frame is copied even for a small damage, because this buffer may hold an older
    // frame than the one last shown. One block suffices as the buffer's rows have no padding
    // either.
    std::memcpy(free_buffer->pixels(), frame_.pixels,
                static_cast<std::size_t>(frame_.width) * static_cast<std::size_t>(frame_.height) * 4);
    // The damage only tells the compositor what changed; without one the whole surface counts. It
    // is used up here, so the next draw does not repeat it.
    if (damage_) damage = *damage_;
    damage_.reset();
  }
  wl_surface_attach(output.surface, free_buffer->buffer(), 0, 0);
  // From here until the release event the loop above will not choose this buffer, so its pixels
  // are not overwritten while being read.
  free_buffer->mark_busy();
  wl_surface_damage_buffer(output.surface, damage.left, damage.top, damage.right - damage.left,
                           damage.bottom - damage.top);
  // Requested before the commit, since the callback belongs to the state that the commit applies.
  output.frame_callback = wl_surface_frame(output.surface);
  static const wl_callback_listener listener = {&OutputEvents::FrameDone};
  wl_callback_add_listener(output.frame_callback, &listener, &output);
  wl_surface_commit(output.surface);
}

WaylandScreen::Output* WaylandScreen::output_of(wl_surface* surface) {
  // Uncovered outputs have a null surface, so a null argument would otherwise match one of them.
  if (surface == nullptr) return nullptr;
  // The window is kept apart from outputs_, so it needs its own test.
  if (window_ != nullptr && window_->surface == surface) return window_.get();
  for (const std::unique_ptr<Output>& output : outputs_) {
    if (output->surface == surface) return output.get();
  }
  return nullptr;
}
