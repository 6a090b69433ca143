/*
 * Finds a help topic by file name and context number in a constant table, ignoring any directory
 * in the caller's path. The result points into that table, so it stays valid and must not be
 * freed.
 */
#include "platform/dialogs/help_topics.h"

#include <string>
#include <string_view>

#include "platform/kernel.h"

namespace {

constexpr HelpTopic kTopics[] = {
    {"control.hlp", 9000, "Screen-Saver Password",
     "A password keeps others from turning off the screen saver while you are away.\n\n"
     "To set a password, type it in the New Password box, type it again in the Retype New "
     "Password box, and choose OK. A password has at most 20 characters; upper and lower case "
     "letters count as the same.\n\n"
     "To change the password, first type the present one in the Old Password box. To remove "
     "it, type the old password and leave both new boxes empty.\n\n"
     "The screen saver asks for the password only while Password Protected is checked in its "
     "set-up dialog."},
};

std::string_view FileNameOf(std::string_view path) {
  // The colon handles a drive without a directory: "C:control.hlp" gives "control.hlp".
  const std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace

const HelpTopic* FindHelpTopic(LPCSTR file, DWORD context) {
  if (!file) return nullptr;
  // Copied because lstrcmpi needs a terminated string, which a string_view does not promise.
  const std::string name(FileNameOf(file));
  for (const HelpTopic& topic : kTopics) {
    if (topic.context == context && lstrcmpi(topic.file, name.c_str()) == 0) return &topic;
  }
  return nullptr;
}
