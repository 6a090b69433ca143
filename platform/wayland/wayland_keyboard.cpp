/*
 * Turns raw key codes into input events through an xkbcommon keymap and its state. A keymap must
 * be loaded before keys produce anything, and Shift, Control, Alt and the layout group change only
 * through set_modifiers, not through key. Presses and repeats share event_of, so a repeat is
 * translated with the modifiers of its own moment. Repeating has no timer here: the caller reads
 * next_repeat_ms, waits, and calls repeat_due.
 */
#include "platform/wayland/wayland_keyboard.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>

#include "platform/charset.h"
#include "platform/screen/desktop_keys.h"
#include "platform/wayland/key_translation.h"

namespace {

// Evdev key codes are XKB key codes less 8.
constexpr std::uint32_t kXkbKeycodeOffset = 8;

bool IsModifier(WORD vk) { return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU; }

}  // namespace

WaylandKeyboard::WaylandKeyboard() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

WaylandKeyboard::~WaylandKeyboard() {
  replace(nullptr);
  if (context_ != nullptr) xkb_context_unref(context_);
}

// Takes over the caller's reference to `keymap`. The new state starts with no modifiers and the
// first group until set_modifiers is called; null leaves the keyboard silent.
void WaylandKeyboard::replace(xkb_keymap* keymap) {
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = keymap != nullptr ? xkb_state_new(keymap) : nullptr;
}

bool WaylandKeyboard::take_keymap(int fd, std::uint32_t size) {
  xkb_keymap* keymap = nullptr;
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping outlives the descriptor, so closing here covers the failure paths too. When any
  // step fails, a keymap loaded earlier stays in use.
  close(fd);
  if (text == MAP_FAILED || context_ == nullptr) return false;
  // The text ends with a zero byte, which the size counts.
  keymap = xkb_keymap_new_from_buffer(context_, static_cast<const char*>(text), size - 1,
                                      XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  if (keymap == nullptr) return false;
  replace(keymap);
  return true;
}

bool WaylandKeyboard::use_layout(const char* layout) {
  if (context_ == nullptr) return false;
  const xkb_rule_names names = {nullptr, nullptr, layout, nullptr, nullptr};
  xkb_keymap* keymap = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap == nullptr) return false;
  replace(keymap);
  return true;
}

void WaylandKeyboard::set_modifiers(std::uint32_t depressed, std::uint32_t latched,
                                    std::uint32_t locked, std::uint32_t group) {
  // The group goes in as the locked layout; the two zeros are the depressed and latched layouts.
  if (state_ != nullptr) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

// xkbcommon answers -1 for a modifier the keymap does not have, so only a positive result counts
// as active.
bool WaylandKeyboard::active(const char* modifier) const {
  return state_ != nullptr &&
         xkb_state_mod_name_is_active(state_, modifier, XKB_STATE_MODS_EFFECTIVE) > 0;
}

bool WaylandKeyboard::shift() const { return active(XKB_MOD_NAME_SHIFT); }
bool WaylandKeyboard::control() const { return active(XKB_MOD_NAME_CTRL); }

// Needs a non-null state_, which key and repeat_due check before calling.
InputEvent WaylandKeyboard::event_of(std::uint32_t evdev_code, bool pressed,
                                     std::uint64_t time_ms) const {
  const xkb_keycode_t keycode = evdev_code + kXkbKeycodeOffset;
  InputEvent event;
  event.kind = pressed ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  // On a French layout evdev code 2 is looked up as XKB code 10 and gives '&'; that symbol is not
  // in the table, so code 2 names the key '1'.
  event.vk = VirtualKeyOfKeysym(xkb_state_key_get_one_sym(state_, keycode), evdev_code);
  event.shift = shift();
  event.control = control();
  // Releasing Alt itself still counts as a key of the Alt chord, as the platform reports it.
  event.alt = active(XKB_MOD_NAME_ALT) || (!pressed && event.vk == VK_MENU);
  event.time_ms = time_ms;
  if (pressed) {
    event.character = ControlCharacterOf(event.vk, event.control, event.alt);
    if (event.character == 0 && !IsModifier(event.vk)) {
      const std::uint32_t typed = xkb_state_key_get_utf32(state_, keycode);
      // Control characters other than the platform's own are not typed text.
      if (typed >= 0x20 && typed != 0x7F) event.character = AnsiFromUnicode(typed);
    }
  }
  return event;
}

void WaylandKeyboard::key(std::uint32_t evdev_code, bool pressed, std::uint64_t time_ms,
                          std::vector<InputEvent>& out) {
  if (state_ == nullptr) return;
  out.push_back(event_of(evdev_code, pressed, time_ms));
  // The newest repeating key takes over from the one held before. A key the keymap does not repeat
  // leaves the held key alone, as does releasing any other key.
  if (pressed && repeat_rate_ > 0 &&
      xkb_keymap_key_repeats(keymap_, evdev_code + kXkbKeycodeOffset) != 0) {
    held_ = Held{evdev_code, time_ms + static_cast<std::uint64_t>(repeat_delay_ms_)};
  } else if (!pressed && held_ && held_->evdev_code == evdev_code) {
    held_.reset();
  }
}

void WaylandKeyboard::set_repeat(std::int32_t rate, std::int32_t delay_ms) {
  repeat_rate_ = rate > 0 ? rate : 0;
  repeat_delay_ms_ = delay_ms > 0 ? delay_ms : 0;
  // repeat_due divides by the rate, so nothing may stay held while it is 0.
  if (repeat_rate_ == 0) held_.reset();
}

std::optional<std::uint64_t> WaylandKeyboard::next_repeat_ms() const {
  if (!held_) return std::nullopt;
  return held_->next_ms;
}

void WaylandKeyboard::repeat_due(std::uint64_t now_ms, std::vector<InputEvent>& out) {
  if (!held_ || state_ == nullptr || now_ms < held_->next_ms) return;
  out.push_back(event_of(held_->evdev_code, true, now_ms));
  // Counted from now, not from the missed time: at rate 25 a repeat due at 10600 but served at
  // 10700 is next due at 10740. The minimum of 1 ms covers rates above 1000, where the division
  // gives 0.
  held_->next_ms = now_ms + static_cast<std::uint64_t>(std::max(1000 / repeat_rate_, 1));
}
