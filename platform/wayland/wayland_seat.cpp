// The seat: the pointer, hidden over the saver's surfaces and reported in frame coordinates,
// and the keyboard, through WaylandKeyboard.
#include <linux/input-event-codes.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cmath>

#include "platform/screen/input_held_notice.h"
#include "platform/wayland/wayland_screen.h"

struct WaylandScreen::SeatEvents {
  static WaylandScreen& Of(void* data) { return *static_cast<WaylandScreen*>(data); }

  static void Capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    WaylandScreen& screen = Of(data);
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (pointer && screen.pointer_ == nullptr) {
      screen.pointer_ = wl_seat_get_pointer(seat);
      static const wl_pointer_listener listener = {
          &Enter, &Leave, &Motion, &Button, &Axis, &Frame, &AxisSource, &AxisStop, &AxisDiscrete,
          &AxisValue120};
      wl_pointer_add_listener(screen.pointer_, &listener, data);
    } else if (!pointer && screen.pointer_ != nullptr) {
      screen.release_pointer();
    }
    if (keyboard && screen.keyboard_ == nullptr) {
      screen.keyboard_ = wl_seat_get_keyboard(seat);
      static const wl_keyboard_listener listener = {&Keymap, &KeyboardEnter, &KeyboardLeave,
                                                    &Key,    &Modifiers,     &RepeatInfo};
      wl_keyboard_add_listener(screen.keyboard_, &listener, data);
    } else if (!keyboard && screen.keyboard_ != nullptr) {
      screen.release_keyboard();
    }
  }
  static void SeatName(void*, wl_seat*, const char*) {}

  static void Enter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface,
                    wl_fixed_t x, wl_fixed_t y) {
    WaylandScreen& screen = Of(data);
    screen.pointer_surface_ = surface;
    // No cursor image: the pointer is hidden over the saver's surfaces. A window (the
    // dialogs) keeps the compositor's own cursor, which its user aims with.
    if (screen.window_ == nullptr || screen.request_.kind == WaylandRequest::Kind::Saver) {
      wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    }
    screen.pointer_at(surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
  }
  static void Leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    Of(data).pointer_surface_ = nullptr;
  }
  static void Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    WaylandScreen& screen = Of(data);
    screen.pointer_at(screen.pointer_surface_, wl_fixed_to_double(x), wl_fixed_to_double(y));
  }
  static void Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                     std::uint32_t state) {
    WaylandScreen& screen = Of(data);
    InputEvent event;
    switch (button) {
      case BTN_LEFT: event.button = 0; break;
      case BTN_RIGHT: event.button = 1; break;
      case BTN_MIDDLE: event.button = 2; break;
      default: return;  // the others are not input for the platform
    }
    event.kind = state == WL_POINTER_BUTTON_STATE_PRESSED ? InputEvent::Kind::ButtonDown
                                                          : InputEvent::Kind::ButtonUp;
    event.position = screen.cursor_;
    event.shift = screen.keys_.shift();
    event.control = screen.keys_.control();
    screen.push(event);
  }
  static void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
  static void Frame(void*, wl_pointer*) {}
  static void AxisSource(void*, wl_pointer*, std::uint32_t) {}
  static void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
  static void AxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
  static void AxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

  static void Keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                     std::uint32_t size) {
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
      Of(data).keys_.take_keymap(fd, size);
    } else {
      close(fd);
    }
  }
  static void KeyboardEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface,
                            wl_array*) {
    WaylandScreen& screen = Of(data);
    if (screen.output_of(surface) != nullptr) screen.keyboard_surface_ = surface;
    const Output* frame = screen.frame_output_;
    if (frame == nullptr || surface != frame->surface) return;
    // Overlaid, the saver holds the input once its frame's surface has the keyboard.
    if (frame->layer != nullptr) AnnounceInputHeld();
    if (screen.window_ != nullptr && screen.focus_lost_) {
      screen.focus_lost_ = false;
      InputEvent gained;
      gained.kind = InputEvent::Kind::FocusGained;
      screen.push(gained);
    }
  }
  static void KeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface) {
    WaylandScreen& screen = Of(data);
    screen.keys_.release_all();
    if (screen.keyboard_surface_ == surface) screen.keyboard_surface_ = nullptr;
    // Only a window reports the loss, as FocusLost; a lock or an overlay keeps the keyboard
    // (or, holding nothing, has the session locked: guard_unheld_protection).
    if (screen.window_ == nullptr || surface != screen.window_->surface || screen.focus_lost_) {
      return;
    }
    screen.focus_lost_ = true;
    InputEvent lost;
    lost.kind = InputEvent::Kind::FocusLost;
    screen.push(lost);
  }
  static void Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                  std::uint32_t state) {
    WaylandScreen& screen = Of(data);
    std::vector<InputEvent> events;
    screen.keys_.key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED, screen.now_ms(), events);
    for (const InputEvent& event : events) screen.push(event);
  }
  static void Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                        std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    Of(data).keys_.set_modifiers(depressed, latched, locked, group);
  }
  static void RepeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
    Of(data).keys_.set_repeat(rate, delay);
  }
};

// The seat's objects, with the requests of the version they were bound at (the seat's).
void WaylandScreen::release_pointer() {
  if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION) {
    wl_pointer_release(pointer_);
  } else {
    wl_pointer_destroy(pointer_);
  }
  pointer_ = nullptr;
}

void WaylandScreen::release_keyboard() {
  if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(keyboard_);
  } else {
    wl_keyboard_destroy(keyboard_);
  }
  keyboard_ = nullptr;
}

void WaylandScreen::release_seat() {
  if (pointer_ != nullptr) release_pointer();
  if (keyboard_ != nullptr) release_keyboard();
  if (wl_seat_get_version(seat_) >= WL_SEAT_RELEASE_SINCE_VERSION) {
    wl_seat_release(seat_);
  } else {
    wl_seat_destroy(seat_);
  }
  seat_ = nullptr;
}

void WaylandScreen::listen_to_seat() {
  static const wl_seat_listener listener = {&SeatEvents::Capabilities, &SeatEvents::SeatName};
  wl_seat_add_listener(seat_, &listener, this);
}

void WaylandScreen::pointer_at(wl_surface* surface, double x, double y) {
  const Output* output = output_of(surface);
  if (output == nullptr) return;
  // Where the frame's output stands, kept for when it has been unplugged.
  if (frame_output_ != nullptr) {
    frame_place_ = FramePlace{frame_output_->x, frame_output_->y, frame_output_->scale};
  }
  double frame_x = (output->x + x - frame_place_.x) * frame_place_.scale;
  double frame_y = (output->y + y - frame_place_.y) * frame_place_.scale;
  // The saver's pointer is hidden and cannot be asked where it is, so the window system may
  // have read a guessed position (the centre) before the compositor first tells the real one.
  // From then on positions keep their distance from the guess, so that the real pointer's
  // first pixels of movement count from where the guess stood, not as a jump to it.
  if (!pointer_offset_) {
    pointer_offset_ = POINT{0, 0};
    if (cursor_read_ && request_.kind == WaylandRequest::Kind::Saver) {
      pointer_offset_ = POINT{static_cast<INT>(cursor_.x - std::lround(frame_x)),
                              static_cast<INT>(cursor_.y - std::lround(frame_y))};
    }
  }
  frame_x += pointer_offset_->x;
  frame_y += pointer_offset_->y;
  const POINT at{static_cast<INT>(std::clamp(std::lround(frame_x), 0L, static_cast<long>(frame_.width - 1))),
                 static_cast<INT>(std::clamp(std::lround(frame_y), 0L, static_cast<long>(frame_.height - 1)))};
  cursor_ = at;
  InputEvent event;
  event.kind = InputEvent::Kind::MouseMove;
  event.position = at;
  push(event);
}
