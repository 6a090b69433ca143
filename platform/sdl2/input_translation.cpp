/*
 * Turns SDL events into the platform's input events, appended in order to the caller's vector.
 * That vector is also the memory between calls: SDL sends a key press and its text as two events,
 * and the text is matched with the press by looking at the last entry. A press and its text must
 * therefore be passed in sequence with the same vector, not emptied in between, to become one
 * event.
 */
#include "platform/sdl2/input_translation.h"

#include <string>

#include "platform/charset.h"
#include "platform/screen/desktop_keys.h"
#include "platform/sdl2/key_codes.h"

namespace {

InputEvent KeyEvent(const SDL_KeyboardEvent& key, std::uint64_t time_ms) {
  InputEvent event;
  event.kind = key.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  const Uint16 mod = key.keysym.mod;
  event.vk = VirtualKeyOf(key.keysym.sym, key.keysym.scancode, (mod & KMOD_NUM) != 0);
  // Releasing Alt itself still counts as a key of the Alt chord, as the platform reports it.
  event.alt = (mod & KMOD_ALT) != 0 || (event.kind == InputEvent::Kind::KeyUp && event.vk == VK_MENU);
  event.shift = (mod & KMOD_SHIFT) != 0;
  event.control = (mod & KMOD_CTRL) != 0;
  if (event.kind == InputEvent::Kind::KeyDown) {
    // Stays 0 for a key that types text, which leaves the event open for AppendText to fill.
    event.character = ControlCharacterOf(event.vk, event.control, event.alt);
  }
  event.time_ms = time_ms;
  return event;
}

bool IsModifier(WORD vk) { return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU; }

// Puts the first character into a waiting key press: "ab" after a press with character 0 gives 'a'
// to the press and 'b' to a Character event.
void AppendText(const char* utf8, std::uint64_t time_ms, std::vector<InputEvent>& out) {
  const std::string ansi = AnsiFromUtf8(utf8);
  for (std::size_t i = 0; i < ansi.size(); ++i) {
    const auto character = static_cast<BYTE>(ansi[i]);
    if (i == 0 && !out.empty()) {
      InputEvent& last = out.back();
      // A control character already set must not be overwritten, and a modifier's press types
      // nothing itself, so text after one stands alone.
      if (last.kind == InputEvent::Kind::KeyDown && last.character == 0 && !IsModifier(last.vk)) {
        last.character = character;
        continue;
      }
    }
    InputEvent typed;
    typed.kind = InputEvent::Kind::Character;
    typed.character = character;
    typed.time_ms = time_ms;
    out.push_back(typed);
  }
}

// SDL's button numbers as the platform's: left 0, right 1, middle 2; -1 for the rest.
int PlatformButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

void TranslateInput(const SDL_Event& event, POINT position, std::uint64_t time_ms,
                    std::vector<InputEvent>& out) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.push_back(KeyEvent(event.key, time_ms));
      return;
    case SDL_TEXTINPUT:
      AppendText(event.text.text, time_ms, out);
      return;
    case SDL_MOUSEMOTION: {
      InputEvent moved;
      moved.kind = InputEvent::Kind::MouseMove;
      moved.position = position;
      moved.time_ms = time_ms;
      out.push_back(moved);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = PlatformButton(event.button.button);
      if (button < 0) return;
      InputEvent pressed;
      pressed.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown
                                                       : InputEvent::Kind::ButtonUp;
      pressed.button = button;
      pressed.position = position;
      // SDL's button event carries no modifiers, so the current keyboard state is asked.
      const SDL_Keymod mod = SDL_GetModState();
      pressed.shift = (mod & KMOD_SHIFT) != 0;
      pressed.control = (mod & KMOD_CTRL) != 0;
      pressed.time_ms = time_ms;
      out.push_back(pressed);
      return;
    }
    default:
      return;
  }
}
