// The Wayland keyboard's keys and text, on keymaps compiled from XKB layouts as a compositor
// would send them: no compositor needed.
#include "platform/wayland/wayland_keyboard.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Modifier masks of the standard keymaps: Shift, Control, Mod1 (Alt), Mod2 (Num Lock).
constexpr std::uint32_t kShift = 1u << 0;
constexpr std::uint32_t kControl = 1u << 2;
constexpr std::uint32_t kAlt = 1u << 3;
constexpr std::uint32_t kNumLock = 1u << 4;

InputEvent Press(WaylandKeyboard& keyboard, std::uint32_t code, bool pressed = true) {
  std::vector<InputEvent> out;
  keyboard.key(code, pressed, 0, out);
  EXPECT_EQ(out.size(), 1u);
  return out.empty() ? InputEvent{} : out.front();
}

struct KeyCase {
  const char* layout;
  std::uint32_t depressed;  // modifier keys held
  std::uint32_t locked;     // lock keys on
  std::uint32_t code;       // evdev key code
  WORD vk;
  BYTE character;
};

class wayland_key_translation : public ::testing::TestWithParam<KeyCase> {};

TEST_P(wayland_key_translation, GivesTheKeyAndWhatItTypes) {
  const KeyCase& c = GetParam();
  WaylandKeyboard keyboard;
  ASSERT_TRUE(keyboard.use_layout(c.layout));
  keyboard.set_modifiers(c.depressed, 0, c.locked, 0);
  const InputEvent event = Press(keyboard, c.code);
  EXPECT_EQ(event.kind, InputEvent::Kind::KeyDown);
  EXPECT_EQ(event.vk, c.vk);
  EXPECT_EQ(event.character, c.character);
  EXPECT_EQ(event.shift, (c.depressed & kShift) != 0);
  EXPECT_EQ(event.control, (c.depressed & kControl) != 0);
  EXPECT_EQ(event.alt, (c.depressed & kAlt) != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, wayland_key_translation,
    ::testing::Values(
        KeyCase{"us", 0, 0, KEY_A, 'A', 'a'}, KeyCase{"us", kShift, 0, KEY_A, 'A', 'A'},
        KeyCase{"us", 0, 0, KEY_1, '1', '1'}, KeyCase{"us", kShift, 0, KEY_1, '1', '!'},
        KeyCase{"us", 0, 0, KEY_ENTER, VK_RETURN, 0x0D},
        KeyCase{"us", kControl, 0, KEY_ENTER, VK_RETURN, 0x0A},
        KeyCase{"us", 0, 0, KEY_BACKSPACE, VK_BACK, 0x08},
        KeyCase{"us", 0, 0, KEY_ESC, VK_ESCAPE, 0x1B},
        KeyCase{"us", kControl, 0, KEY_C, 'C', 0x03},
        KeyCase{"us", kAlt, 0, KEY_X, 'X', 'x'},
        KeyCase{"us", 0, kNumLock, KEY_KP1, VK_NUMPAD0 + 1, '1'},
        KeyCase{"us", 0, 0, KEY_KP1, VK_END, 0},
        KeyCase{"us", 0, 0, KEY_F5, VK_F1 + 4, 0},
        KeyCase{"us", 0, 0, KEY_LEFTSHIFT, VK_SHIFT, 0},
        KeyCase{"us", 0, 0, KEY_102ND, 0xE2, '<'},
        // French keys: by the letter they type, and the digit row (typing '&', 'é') by its
        // place; 'é' in the 8-bit set.
        KeyCase{"fr", 0, 0, KEY_Q, 'A', 'a'}, KeyCase{"fr", 0, 0, KEY_1, '1', '&'},
        KeyCase{"fr", 0, 0, KEY_2, '2', 0xE9}, KeyCase{"fr", kShift, 0, KEY_2, '2', '2'}));

TEST(wayland_keyboard, ReleasingAltCountsAsPartOfTheAltChord) {
  WaylandKeyboard keyboard;
  ASSERT_TRUE(keyboard.use_layout("us"));
  const InputEvent released = Press(keyboard, KEY_LEFTALT, false);
  EXPECT_EQ(released.kind, InputEvent::Kind::KeyUp);
  EXPECT_EQ(released.vk, VK_MENU);
  EXPECT_TRUE(released.alt);
  EXPECT_EQ(released.character, 0);
}

TEST(wayland_keyboard, NothingComesBeforeAKeymapAndABadKeymapKeepsTheLastOne) {
  WaylandKeyboard keyboard;
  // The compositor's modifiers may come before any keymap was taken: no state, no harm.
  keyboard.set_modifiers(kShift, 0, 0, 0);
  std::vector<InputEvent> out;
  keyboard.key(KEY_A, true, 0, out);
  EXPECT_TRUE(out.empty());

  ASSERT_TRUE(keyboard.use_layout("us"));
  const char garbage[] = "xkb_keymap { this is not a keymap";
  const int fd = memfd_create("keymap", MFD_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, garbage, sizeof garbage), static_cast<ssize_t>(sizeof garbage));
  EXPECT_FALSE(keyboard.take_keymap(fd, sizeof garbage));
  keyboard.set_modifiers(0, 0, 0, 0);
  EXPECT_EQ(Press(keyboard, KEY_A).character, 'a');
}

TEST(wayland_keyboard, AHeldKeyRepeatsAtTheCompositorsRateUntilReleased) {
  WaylandKeyboard keyboard;
  ASSERT_TRUE(keyboard.use_layout("us"));
  keyboard.set_repeat(25, 600);  // a press every 40 ms after 600 ms
  std::vector<InputEvent> out;
  keyboard.key(KEY_BACKSPACE, true, 1000, out);
  ASSERT_EQ(keyboard.next_repeat_ms(), std::optional<std::uint64_t>(1600));
  out.clear();
  keyboard.repeat_due(1599, out);
  EXPECT_TRUE(out.empty());
  keyboard.repeat_due(1600, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, InputEvent::Kind::KeyDown);
  EXPECT_EQ(out[0].vk, VK_BACK);
  EXPECT_EQ(out[0].character, 0x08);
  EXPECT_EQ(keyboard.next_repeat_ms(), std::optional<std::uint64_t>(1640));
  // A screen that was busy for a second gets one press, not 25.
  out.clear();
  keyboard.repeat_due(2700, out);
  EXPECT_EQ(out.size(), 1u);
  keyboard.key(KEY_BACKSPACE, false, 2710, out);
  EXPECT_EQ(keyboard.next_repeat_ms(), std::nullopt);

  // Modifiers do not repeat, and a rate of 0 turns repeating off.
  keyboard.key(KEY_LEFTSHIFT, true, 3000, out);
  EXPECT_EQ(keyboard.next_repeat_ms(), std::nullopt);
  keyboard.set_repeat(0, 600);
  keyboard.key(KEY_A, true, 3100, out);
  EXPECT_EQ(keyboard.next_repeat_ms(), std::nullopt);
}

}  // namespace
