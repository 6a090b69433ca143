// The seam between the platform's window system and a screen back end (platform/headless/,
// platform/sdl2/). The window system owns the windows, the queue and the timers; a back end
// owns only the pixels on a display, the clock and the input devices, and hands input upward
// as InputEvents. Only back-end folders include a display library's headers.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/types.h"

// The frame the windows draw into: 32-bit pixels 0x00RRGGBB, row by row, top row first.
struct Surface {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels per row
};

// Input as the back end saw it, in screen coordinates and the platform's virtual-key codes.
struct InputEvent {
  enum class Kind {
    KeyDown,      // vk; alt when Alt is held; character: the 8-bit ANSI character typed, or 0
    KeyUp,        // vk; alt
    Character,    // character only: text typed with no key event of its own (input methods)
    ButtonDown,   // button 0 left, 1 right, 2 middle; position
    ButtonUp,     // button; position
    MouseMove,    // position
    FocusLost,    // the display's focus went to another program
    FocusGained,
    CloseRequest  // the desktop asked to close the display window
  };
  Kind kind = Kind::MouseMove;
  WORD vk = 0;
  bool alt = false;
  bool shift = false;
  bool control = false;
  BYTE character = 0;
  int button = 0;
  POINT position{0, 0};
  std::uint64_t time_ms = 0;
};

class Screen {
 public:
  virtual ~Screen() = default;

  // Size of the primary display in pixels (SM_CXSCREEN x SM_CYSCREEN).
  virtual int width() const = 0;
  virtual int height() const = 0;

  // The frame to draw into; stays valid for the back end's life.
  virtual Surface& frame() = 0;
  // Makes what was drawn inside `dirty` visible (a no-op for a headless screen).
  virtual void present(const RECT& dirty) = 0;

  // Milliseconds on the screen's clock since it started.
  virtual std::uint64_t now_ms() const = 0;
  // Gives the input that is there, waiting for some until `deadline_ms` on the screen's clock
  // (none: as long as it takes). A headless screen never waits: its clock jumps to the next
  // scripted input or to the deadline. An empty result at no deadline means no input will ever
  // come.
  virtual std::vector<InputEvent> wait_for_input(std::optional<std::uint64_t> deadline_ms) = 0;

  virtual POINT cursor_position() const = 0;
  virtual void set_cursor_position(POINT position) = 0;  // clamped to the display
  virtual void show_cursor(bool visible) = 0;
};

// Drawing calls report the screen rectangles they changed; the window system takes the union
// and presents it before it waits for input.
void MarkScreenDirty(const RECT& rect);
std::optional<RECT> TakeScreenDirty();

// The screen the window system uses. The entry point installs one before the module runs;
// tests install a headless one. Null until then.
Screen* ActiveScreen();
void InstallScreen(Screen* screen);
