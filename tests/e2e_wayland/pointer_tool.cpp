// The Wayland tests' pointer, a virtual one (zwlr_virtual_pointer_manager_v1):
//   e2e_wayland_pointer move DX DY   moves it by DX, DY pixels
//   e2e_wayland_pointer click        presses and releases the left button
//   e2e_wayland_pointer hold         keeps a pointer on the seat until it is ended
// on the compositor WAYLAND_DISPLAY names. Exits 1 when the compositor lacks the protocol.
#include <linux/input-event-codes.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace {

// Performs one pointer action per run. The registry callback leaves the seat and the virtual
// pointer manager in the two globals below. main waits one roundtrip for them, creates a pointer
// on that seat and sends the requests its first argument selects.
wl_seat* seat = nullptr;
zwlr_virtual_pointer_manager_v1* manager = nullptr;

void Global(void*, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
  const std::string_view kind = interface;
  // The first seat announced is kept and later ones are passed over.
  if (kind == wl_seat_interface.name && seat == nullptr) {
    seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (kind == zwlr_virtual_pointer_manager_v1_interface.name) {
    manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  }
}
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view action = argc > 1 ? argv[1] : "";
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "e2e_wayland_pointer: no compositor\n");
    return 1;
  }
  // libwayland keeps the listener's address instead of copying it, so the listener has to outlive
  // this call.
  static const wl_registry_listener listener = {&Global, &GlobalRemove};
  wl_registry_add_listener(wl_display_get_registry(display), &listener, nullptr);
  // Globals arrive as events; both pointers stay null until this roundtrip dispatches them.
  wl_display_roundtrip(display);
  if (manager == nullptr || seat == nullptr) {
    std::fprintf(stderr, "e2e_wayland_pointer: the compositor has no virtual pointers\n");
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
  if (action == "move" && argc == 4) {
    zwlr_virtual_pointer_v1_motion(pointer, 0, wl_fixed_from_int(std::atoi(argv[2])),
                                   wl_fixed_from_int(std::atoi(argv[3])));
    // The frame closes the group of pointer events that belong together.
    zwlr_virtual_pointer_v1_frame(pointer);
  } else if (action == "click") {
    // Press and release go in separate frames, so they count as two successive events.
    zwlr_virtual_pointer_v1_button(pointer, 0, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer);
    zwlr_virtual_pointer_v1_button(pointer, 0, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer);
  } else if (action == "hold") {
    // Requests are buffered on the client's side; without this roundtrip the pointer might not
    // exist while pause() sleeps. A terminating signal ends the process there, and the closing
    // connection takes the pointer along.
    wl_display_roundtrip(display);
    pause();
  } else {
    std::fprintf(stderr, "usage: e2e_wayland_pointer move DX DY | click | hold\n");
    return 2;
  }
  // Waits until the compositor has handled the action before the pointer is destroyed.
  wl_display_roundtrip(display);
  zwlr_virtual_pointer_v1_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
