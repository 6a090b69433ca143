// Times a program from its start to the moment its picture is on the X screen, for the start-up
// benchmark (bench/run.sh runs it under Xvfb, for the saver and for an image viewer).
//
//   first_picture_probe X,Y,RRGGBB [X,Y,RRGGBB ...] -- COMMAND [ARGUMENT ...]
//
// Starts COMMAND, reads the screen's pixels at the points given every millisecond until each
// shows its colour, then ends the program with SIGTERM and prints
//   ms=MILLISECONDS peak_kib=KIB
// (the program's peak resident memory). Exits 1 when the picture does not appear within 20 s.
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

}  // namespace

int main(int argc, char** argv) {
  std::vector<Point> points;
  int i = 1;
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
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  kill(child, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  XCloseDisplay(display);
  if (!shown) {
    std::fputs("first_picture_probe: the picture did not appear\n", stderr);
    return 1;
  }
  std::printf("ms=%.1f peak_kib=%ld\n", ms, usage.ru_maxrss);
  return 0;
}
