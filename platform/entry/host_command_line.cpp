/*
 * Splits the text at each blank and accepts it only if every word fits; the first that doesn't, a
 * repeated option included, gives no result.
 */
#include "platform/entry/host_command_line.h"

#include <string>
#include <vector>

std::optional<HostWindow> ReadHostCommandLine(std::string_view command_line) {
  std::vector<std::string_view> words;
  // Empty text or a trailing blank yields an empty word, which is refused.
  for (std::size_t start = 0; start <= command_line.size();) {
    std::size_t end = command_line.find(' ', start);
    if (end == std::string_view::npos) end = command_line.size();
    words.push_back(command_line.substr(start, end - start));
    start = end + 1;
  }
  HostWindow host;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "--root" && !host.root) {
      host.root = true;
    } else if (words[i] == "--window-id" && host.window_id.empty() && i + 1 < words.size() &&
               !words[i + 1].empty()) {
      host.window_id = std::string(words[++i]);
    } else {
      return std::nullopt;
    }
  }
  return host;
}
