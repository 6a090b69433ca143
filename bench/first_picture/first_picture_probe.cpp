// Times a program from its start to the moment its picture is on the X screen, for the start-up
// benchmark (bench/run.sh runs it under Xvfb, for the saver and for an image viewer).
//
//   first_picture_probe [--key-after MS] X,Y,RRGGBB [X,Y,RRGGBB ...] -- COMMAND [ARGUMENT ...]
//
// Starts COMMAND, reads the screen's pixels at the points given every millisecond until each
// shows its colour, then ends the program with SIGTERM and prints
//   ms=MILLISECONDS peak_kib=KIB
// (the program's peak resident memory). Exits 1 when the picture does not appear within 20 s.
// With --key-after, MS milliseconds after the picture appeared it presses a key (xdotool key
// space, its own start included) and adds key_ms=MILLISECONDS, the time until the picture is
// gone from those points.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct Point {
  int x;
  int y;
  unsigned long colour;
};

bool AllShown(Display* display, const std::vector<Point>& points) {
  const Window root = DefaultRootWindow(display);
  for (const Point& point : points) {
    XImage* image = XGetImage(display, root, point.x, point.y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFu;
    XDestroyImage(image);
    if (pixel != point.colour) return false;
  }
  return true;
}

// Milliseconds since `start`.
double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Presses a key with xdotool; then waits until the points no longer show the picture. The
// milliseconds from the press, or a negative number when the picture stayed for 10 s.
double KeyToGone(Display* display, const std::vector<Point>& points) {
  const auto pressed = std::chrono::steady_clock::now();
  const pid_t key = fork();
  if (key == 0) {
    execlp("xdotool", "xdotool", "key", "space", static_cast<char*>(nullptr));
    _exit(127);
  }
  double gone = -1;
  while (Since(pressed) < 10000) {
    if (!AllShown(display, points)) {
      gone = Since(pressed);
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  waitpid(key, nullptr, 0);
  return gone;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Point> points;
  int i = 1;
  long key_after_ms = -1;
  if (argc > 2 && std::strcmp(argv[1], "--key-after") == 0) {
    key_after_ms = std::strtol(argv[2], nullptr, 10);
    i = 3;
  }
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    Point point{};
    if (std::sscanf(argv[i], "%d,%d,%lx", &point.x, &point.y, &point.colour) != 3) {
      std::fprintf(stderr, "first_picture_probe: not X,Y,RRGGBB: %s\n", argv[i]);
      return 2;
    }
    points.push_back(point);
  }
  if (points.empty() || i + 1 >= argc) {
    std::fputs("usage: first_picture_probe X,Y,RRGGBB ... -- COMMAND [ARGUMENT ...]\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("first_picture_probe: no X display\n", stderr);
    return 2;
  }
  if (AllShown(display, points)) {
    std::fputs("first_picture_probe: the picture is on the screen before the start\n", stderr);
    return 2;
  }

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[i + 1], argv + i + 1);
    _exit(127);
  }
  bool shown = false;
  const auto deadline = start + std::chrono::seconds(20);
  while (!(shown = AllShown(display, points)) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double ms = Since(start);
  double key_ms = 0;
  if (shown && key_after_ms >= 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(key_after_ms));
    key_ms = KeyToGone(display, points);
  }
  // A program that does not end on SIGTERM within two seconds is killed, so that one stuck
  // run cannot hold up the whole benchmark.
  kill(child, SIGTERM);
  int status = 0;
  rusage usage{};
  const auto kill_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (wait4(child, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() >= kill_deadline) {
      kill(child, SIGKILL);
      wait4(child, &status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  XCloseDisplay(display);
  if (!shown) {
    std::fputs("first_picture_probe: the picture did not appear\n", stderr);
    return 1;
  }
  if (key_after_ms >= 0 && key_ms < 0) {
    std::fputs("first_picture_probe: the picture stayed after the key\n", stderr);
    return 1;
  }
  std::printf("ms=%.1f peak_kib=%ld", ms, usage.ru_maxrss);
  if (key_after_ms >= 0) std::printf(" key_ms=%.1f", key_ms);
  std::printf("\n");
  return 0;
}
