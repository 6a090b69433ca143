// The window system's collection of changed screen areas, as a recorder: the drawing calls are
// tested here without a window system, and the tests read back what they reported.
#include <algorithm>
#include <optional>

#include "platform/screen/screen.h"

namespace {
std::optional<RECT> dirty;
}

void MarkScreenDirty(const RECT& rect) {
  if (!dirty) {
    dirty = rect;
    return;
  }
  dirty->left = std::min(dirty->left, rect.left);
  dirty->top = std::min(dirty->top, rect.top);
  dirty->right = std::max(dirty->right, rect.right);
  dirty->bottom = std::max(dirty->bottom, rect.bottom);
}

std::optional<RECT> TakeScreenDirty() {
  std::optional<RECT> taken = dirty;
  dirty.reset();
  return taken;
}
