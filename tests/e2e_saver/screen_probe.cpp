// Opens the desktop screen and reports what it sees, for the end-to-end tests under Xvfb.
//
// It fills the frame with a known picture (see DrawTestCard), presents it in two parts, prints
// "ready WIDTHxHEIGHT", and then prints one line per input event, e.g.
//   KeyDown vk=41 alt=0 shift=0 control=0 char=61
// while it takes commands on standard input, one a line:
//   where          prints "cursor X Y", the cursor position
//   warp X Y       moves the cursor, then prints where it is as "where" does
//   cursor on|off  shows or hides the cursor, prints "ok"
//   idle MS        waits MS milliseconds for input that never comes, prints
//                  "idled wakeups=N cpu_us=T": how often the process gave up the CPU to wait
//                  (its voluntary context switches, all threads) and the CPU time it used,
//                  counted over that wait alone
//   xerror         makes a request the X server refuses (a window that does not exist), on a
//                  connection of its own, and prints "survived" once the refusal has come back
//   quit           exits 0 (so does the end of standard input)
// Exits 2 with the screen's one-line reason on standard error when there is no screen.
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "platform/gdi/rectangles.h"
#include "platform/screen/desktop_screen.h"
#include "tests/e2e_saver/x_refusal.h"

namespace {

const char* KindName(InputEvent::Kind kind) {
  switch (kind) {
    case InputEvent::Kind::KeyDown: return "KeyDown";
    case InputEvent::Kind::KeyUp: return "KeyUp";
    case InputEvent::Kind::Character: return "Character";
    case InputEvent::Kind::ButtonDown: return "ButtonDown";
    case InputEvent::Kind::ButtonUp: return "ButtonUp";
    case InputEvent::Kind::MouseMove: return "MouseMove";
    case InputEvent::Kind::FocusLost: return "FocusLost";
    case InputEvent::Kind::FocusGained: return "FocusGained";
    case InputEvent::Kind::CloseRequest: return "CloseRequest";
  }
  return "?";
}

void Print(const InputEvent& event) {
  std::printf("%s", KindName(event.kind));
  switch (event.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
      std::printf(" vk=%02X alt=%d shift=%d control=%d char=%02X", event.vk, event.alt,
                  event.shift, event.control, event.character);
      break;
    case InputEvent::Kind::Character:
      std::printf(" char=%02X", event.character);
      break;
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp:
      std::printf(" button=%d x=%d y=%d", event.button, event.position.x, event.position.y);
      break;
    case InputEvent::Kind::MouseMove:
      std::printf(" x=%d y=%d", event.position.x, event.position.y);
      break;
    default:
      break;
  }
  std::printf("\n");
}

// Dark blue everywhere, a 64x32 block of pure red at (16, 8), and a 1-pixel white frame around
// the whole screen; the block is presented first and the rest after it, so that a screenshot
// shows both parts of the upload.
void DrawTestCard(Screen& screen) {
  Surface& frame = screen.frame();
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const bool edge = x == 0 || y == 0 || x == frame.width - 1 || y == frame.height - 1;
      const bool block = x >= 16 && x < 80 && y >= 8 && y < 40;
      frame.pixels[y * frame.stride + x] = edge ? 0xFFFFFFu : block ? 0xFF0000u : 0x000080u;
    }
  }
  screen.present(RECT{16, 8, 80, 40});
  screen.present(RECT{0, 0, static_cast<INT>(frame.width), static_cast<INT>(frame.height)});
}

long long CpuMicroseconds(const rusage& usage) {
  return (static_cast<long long>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1'000'000 +
         usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

void PrintCursor(const Screen& screen) {
  POINT at = screen.cursor_position();
  std::printf("cursor %d %d\n", at.x, at.y);
}

// Runs one command; false for "quit".
bool Run(Screen& screen, const std::string& line) {
  std::istringstream words(line);
  std::string command;
  words >> command;
  if (command == "quit") return false;
  if (command == "where") {
    PrintCursor(screen);
  } else if (command == "warp") {
    int x = 0, y = 0;
    words >> x >> y;
    screen.set_cursor_position(Point(x, y));
    PrintCursor(screen);
  } else if (command == "cursor") {
    std::string state;
    words >> state;
    screen.show_cursor(state == "on");
    std::printf("ok\n");
  } else if (command == "idle") {
    std::uint64_t ms = 0;
    words >> ms;
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const std::uint64_t until = screen.now_ms() + ms;
    while (screen.now_ms() < until) {
      for (const InputEvent& event : screen.wait_for_input(until)) Print(event);
    }
    getrusage(RUSAGE_SELF, &after);
    std::printf("idled wakeups=%ld cpu_us=%lld\n", after.ru_nvcsw - before.ru_nvcsw,
                CpuMicroseconds(after) - CpuMicroseconds(before));
  } else if (command == "xerror") {
    if (!MakeRefusedXRequest()) return false;
    std::printf("survived\n");
  } else {
    std::printf("unknown command %s\n", command.c_str());
  }
  return true;
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::string error;
  bool input_refused = false;
  std::unique_ptr<Screen> screen =
      CreateDesktopScreen(DesktopUse::Saver, HostWindow{}, error, input_refused);
  if (!screen) {
    std::fprintf(stderr, "screen_probe: %s\n", error.c_str());
    return 2;
  }
  DrawTestCard(*screen);
  std::printf("ready %dx%d\n", screen->width(), screen->height());
  std::string pending;
  for (;;) {
    for (const InputEvent& event : screen->wait_for_input(screen->now_ms() + 20)) Print(event);
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0) continue;
    char chunk[256];
    const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
    if (got <= 0) return 0;
    pending.append(chunk, static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (!Run(*screen, line)) return 0;
    }
  }
}
