#include "platform/entry/host_command_line.h"

#include <string>

std::optional<HostWindow> ReadHostCommandLine(std::string_view command_line) {
  HostWindow host;
  constexpr std::string_view kWindowId = "--window-id ";
  if (command_line == "--root") {
    host.root = true;
    return host;
  }
  if (command_line.starts_with(kWindowId)) {
    const std::string_view id = command_line.substr(kWindowId.size());
    if (id.empty() || id.find(' ') != std::string_view::npos) return std::nullopt;
    host.window_id = std::string(id);
    return host;
  }
  return std::nullopt;
}
