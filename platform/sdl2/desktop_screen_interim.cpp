#include "platform/screen/desktop_screen.h"

// Interim, until the SDL2 back end lands: there is no desktop screen yet.
std::unique_ptr<Screen> CreateDesktopScreen(std::string& error) {
  error = "no desktop screen in this build; set KOVASHOW_SCREEN=WIDTHxHEIGHT";
  return nullptr;
}
