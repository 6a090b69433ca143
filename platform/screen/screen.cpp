/*
 * Keeps two pieces of process-wide state: the installed screen, not owned here, and one rectangle
 * that gathers drawing changes until they are taken.
 */
#include "platform/screen/screen.h"

namespace {

Screen* installed_screen = nullptr;
std::optional<RECT> dirty_area;

}  // namespace

void MarkScreenDirty(const RECT& rect) {
  // An empty rectangle at (0, 0) would otherwise stretch the union to the corner.
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  if (!dirty_area) {
    dirty_area = rect;
    return;
  }
  RECT& d = *dirty_area;
  if (rect.left < d.left) d.left = rect.left;
  if (rect.top < d.top) d.top = rect.top;
  if (rect.right > d.right) d.right = rect.right;
  if (rect.bottom > d.bottom) d.bottom = rect.bottom;
}

std::optional<RECT> TakeScreenDirty() {
  std::optional<RECT> taken = dirty_area;
  dirty_area.reset();
  return taken;
}

Screen* ActiveScreen() { return installed_screen; }

void InstallScreen(Screen* screen) {
  installed_screen = screen;
  // Changes gathered for the previous screen mean nothing on the new one.
  dirty_area.reset();
}
