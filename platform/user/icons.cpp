// LoadIcon and DrawIcon: USER's calls over the icon images and the drawing GDI provides. Icons
// are loaded once per instance and id and live for the whole run, as resources do on the
// platform; they are not counted objects.
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/gdi/canvas.h"
#include "platform/gdi/dc_state.h"
#include "platform/gdi/handle_table.h"
#include "platform/gdi/icon_image.h"
#include "platform/resources.h"
#include "platform/user.h"

namespace {

// Icon handles: 0x9000..0x9FFF.
HandleTable<IconImage>& Icons() {
  static HandleTable<IconImage> table(0x9000, 0x1000);
  return table;
}

// The id a resource name gives: a number, or a "#number" string; 0 for a name.
WORD ResourceId(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return RESOURCE_ID(name);
  if (name[0] != '#') return 0;
  char* end = nullptr;
  const unsigned long id = std::strtoul(name + 1, &end, 10);
  return *end == '\0' && id <= 0xFFFF ? static_cast<WORD>(id) : 0;
}

IconImage Load(HINSTANCE instance, WORD id) {
  if (instance == 0) return SystemIcon(id);
  const ModuleResources* module = FindModule(instance);
  if (module == nullptr) return {};
  for (const IconResource& icon : module->icons) {
    if (icon.id == id) return IconFromResource(icon);
  }
  return {};
}

}  // namespace

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (name == nullptr) return 0;
  const WORD id = ResourceId(name);
  if (id == 0) return 0;
  static std::map<std::pair<HINSTANCE, WORD>, HICON> loaded;
  const auto key = std::make_pair(instance, id);
  if (const auto found = loaded.find(key); found != loaded.end()) return found->second;
  IconImage image = Load(instance, id);
  if (image.pixels.empty()) return 0;
  const HICON icon = Icons().add(std::move(image));
  if (icon != 0) loaded.emplace(key, icon);
  return icon;
}

BOOL DrawIcon(HDC dc, INT x, INT y, HICON icon) {
  const DeviceContextState* state = FindDeviceContext(dc);
  const IconImage* image = Icons().find(icon);
  if (state == nullptr || image == nullptr) return FALSE;
  Canvas canvas(state->target);
  canvas.for_each_span(
      x, y, x + image->width, y + image->height, [&](std::uint32_t* row, int x0, int x1, int cy) {
        const std::uint32_t* source =
            image->pixels.data() + static_cast<std::ptrdiff_t>(cy - y) * image->width - x;
        for (int cx = x0; cx < x1; ++cx) {
          if (source[cx] != kTransparentPixel) row[cx] = source[cx];
        }
      });
  return TRUE;
}
